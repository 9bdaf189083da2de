-- Log levels of run-log items (log_type_cd).
insert into ostrel_log_type (log_type_cd, description) values ('DIAG', 'Diag');
insert into ostrel_log_type (log_type_cd, description) values ('STATUS', 'Status');
insert into ostrel_log_type (log_type_cd, description) values ('RESULT', 'Result');
insert into ostrel_log_type (log_type_cd, description) values ('SQL', 'SQL');
insert into ostrel_log_type (log_type_cd, description) values ('INFO', 'Info');
insert into ostrel_log_type (log_type_cd, description) values ('SUCESSWI', 'Info');
insert into ostrel_log_type (log_type_cd, description) values ('WARN', 'Warning');
insert into ostrel_log_type (log_type_cd, description) values ('ERR', 'Error');
