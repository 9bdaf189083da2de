-- Kinds of schedule (sched_type_cd).
insert into ostrel_schedule_type (sched_type_cd, description) values ('DLY', 'Daily');
insert into ostrel_schedule_type (sched_type_cd, description) values ('WKLY', 'Weekly');
