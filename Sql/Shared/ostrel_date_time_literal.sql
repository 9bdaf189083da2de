-- How generated scripts write date and time values (dtmliteral_cd).
insert into ostrel_date_time_literal (dtmliteral_cd, description) values ('DTMLDBMS', 'DBMS');
insert into ostrel_date_time_literal (dtmliteral_cd, description) values ('DTMLCHAR', 'Character');
