-- How a sync reseeds identity columns (identitycol_cd).
insert into ostrel_identity_column (identitycol_cd, description) values ('IDCOLRE', 'Reseed');
insert into ostrel_identity_column (identitycol_cd, description) values ('IDCOLRIF', 'Reseed if necessary');
