-- What a sync script does with the rows already in the target table (existing_rows_cd).
insert into ostrel_existing_rows (existing_rows_cd, description) values ('ERDEL', 'Delete');
insert into ostrel_existing_rows (existing_rows_cd, description) values ('ERTRUNC', 'Truncate');
