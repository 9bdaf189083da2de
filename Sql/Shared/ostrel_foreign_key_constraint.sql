-- How a sync handles foreign keys (fk_constraint_cd).
insert into ostrel_foreign_key_constraint (fk_constraint_cd, description) values ('FKIGNORE', 'Ignore');
insert into ostrel_foreign_key_constraint (fk_constraint_cd, description) values ('FKDISIF', 'Disable if necessary');
insert into ostrel_foreign_key_constraint (fk_constraint_cd, description) values ('FKDROPIF', 'Drop if necessary');
