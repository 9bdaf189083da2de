-- Message kinds of run-log messages (msg_type_cd).
insert into ostrel_msg_type (msg_type_cd, description) values ('ERR', 'Error');
insert into ostrel_msg_type (msg_type_cd, description) values ('WARN', 'Warning');
insert into ostrel_msg_type (msg_type_cd, description) values ('INFO', 'Information');
insert into ostrel_msg_type (msg_type_cd, description) values ('QSTN', 'Question');
