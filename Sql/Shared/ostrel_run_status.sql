-- States of a run (run_status_cd).
insert into ostrel_run_status (run_status_cd, description) values ('STARTED', 'Started');
insert into ostrel_run_status (run_status_cd, description) values ('PENDING', 'Pending');
insert into ostrel_run_status (run_status_cd, description) values ('CANCELED', 'Canceled');
insert into ostrel_run_status (run_status_cd, description) values ('ERROR', 'Error');
insert into ostrel_run_status (run_status_cd, description) values ('COMPLETE', 'Completed');
