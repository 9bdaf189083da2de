-- Days of the week of a weekly schedule (weekday_cd).
insert into ostrel_weekday (weekday_cd, description) values ('SUN', 'Sunday');
insert into ostrel_weekday (weekday_cd, description) values ('MON', 'Monday');
insert into ostrel_weekday (weekday_cd, description) values ('TUE', 'Tuesday');
insert into ostrel_weekday (weekday_cd, description) values ('WED', 'Wednesday');
insert into ostrel_weekday (weekday_cd, description) values ('THUR', 'Thursday');
insert into ostrel_weekday (weekday_cd, description) values ('FRI', 'Friday');
insert into ostrel_weekday (weekday_cd, description) values ('SAT', 'Saturday');
