-- Case of identifiers in generated scripts (identcase_cd).
insert into ostrel_identifier_case (identcase_cd, description) values ('ICORIG', 'Original');
insert into ostrel_identifier_case (identcase_cd, description) values ('ICLOWER', 'Lowercase');
insert into ostrel_identifier_case (identcase_cd, description) values ('ICUPPER', 'Uppercase');
