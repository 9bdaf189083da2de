-- Inline comparison modes (inline_cd).
insert into ostrel_inline (inline_cd, description) values ('ILYES', 'Yes');
insert into ostrel_inline (inline_cd, description) values ('ILNO', 'No');
insert into ostrel_inline (inline_cd, description) values ('ILSAFE', 'Safe');
