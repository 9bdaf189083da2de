-- Tasks a schedule runs (task_type_cd).
insert into ostrel_task_type (task_type_cd, description) values ('CMP', 'Compare');
insert into ostrel_task_type (task_type_cd, description) values ('GEN', 'Generate Sync Script');
insert into ostrel_task_type (task_type_cd, description) values ('SYNC', 'Synchronize');
