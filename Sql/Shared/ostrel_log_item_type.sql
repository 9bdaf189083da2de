-- Kinds of run-log item (log_item_type_cd).
insert into ostrel_log_item_type (log_item_type_cd, description) values ('BLANK', 'Blank');
insert into ostrel_log_item_type (log_item_type_cd, description) values ('HDR', 'Header');
insert into ostrel_log_item_type (log_item_type_cd, description) values ('FOOTER', 'Footer');
insert into ostrel_log_item_type (log_item_type_cd, description) values ('TEXT', 'Text');
insert into ostrel_log_item_type (log_item_type_cd, description) values ('DIAG', 'Diag');
insert into ostrel_log_item_type (log_item_type_cd, description) values ('MSG', 'Msg');
