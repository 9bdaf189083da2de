-- Which updates an inline comparison writes (inline_upd_mask_cd).
insert into ostrel_inline_update_mask (inline_upd_mask_cd, description) values ('IUMNONE', 'None');
insert into ostrel_inline_update_mask (inline_upd_mask_cd, description) values ('IUMIUD', 'All');
insert into ostrel_inline_update_mask (inline_upd_mask_cd, description) values ('IUMI', 'Insert');
insert into ostrel_inline_update_mask (inline_upd_mask_cd, description) values ('IUMID', 'Ins/Del');
insert into ostrel_inline_update_mask (inline_upd_mask_cd, description) values ('IUMIU', 'Ins/Upd');
