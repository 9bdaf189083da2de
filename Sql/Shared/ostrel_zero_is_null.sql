-- Whether zero counts as NULL (zeroisnull_cd).
insert into ostrel_zero_is_null (zeroisnull_cd, description) values ('ZINYES', 'Yes');
insert into ostrel_zero_is_null (zeroisnull_cd, description) values ('ZINNO', 'No');
insert into ostrel_zero_is_null (zeroisnull_cd, description) values ('ZINCS', 'Comparison Setting');
insert into ostrel_zero_is_null (zeroisnull_cd, description) values ('ZINUS', 'Updates Setting');
