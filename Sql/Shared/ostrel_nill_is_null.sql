-- Whether empty text counts as NULL (nillisnull_cd).
insert into ostrel_nill_is_null (nillisnull_cd, description) values ('NINYES', 'Yes');
insert into ostrel_nill_is_null (nillisnull_cd, description) values ('NINNO', 'No');
insert into ostrel_nill_is_null (nillisnull_cd, description) values ('NINCS', 'Comparison Setting');
insert into ostrel_nill_is_null (nillisnull_cd, description) values ('NINUS', 'Updates Setting');
