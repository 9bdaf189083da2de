-- Whether a sync inserts NULL values (insertnulls_cd).
insert into ostrel_insert_nulls (insertnulls_cd, description) values ('INULLYES', 'Yes');
insert into ostrel_insert_nulls (insertnulls_cd, description) values ('INULLNO', 'No');
insert into ostrel_insert_nulls (insertnulls_cd, description) values ('INULLIF', 'If column has a default');
