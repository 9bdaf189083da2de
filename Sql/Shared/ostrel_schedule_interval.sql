-- Repeat intervals of a schedule (sched_interval_cd).
insert into ostrel_schedule_interval (sched_interval_cd, description) values ('CONT', 'Continuous');
insert into ostrel_schedule_interval (sched_interval_cd, description) values ('MNT', 'Minute');
insert into ostrel_schedule_interval (sched_interval_cd, description) values ('HR', 'Hour');
