-- Schema-object kinds (object_type_cd).
insert into ostrel_object_type (object_type_cd, description) values ('COLDFLT', 'Default');
insert into ostrel_object_type (object_type_cd, description) values ('PK', 'Primary Key');
insert into ostrel_object_type (object_type_cd, description) values ('INDEX', 'Index');
insert into ostrel_object_type (object_type_cd, description) values ('FK', 'Foreign Key');
insert into ostrel_object_type (object_type_cd, description) values ('COLUMN', 'Column');
insert into ostrel_object_type (object_type_cd, description) values ('CKT', 'Check Constraint');
insert into ostrel_object_type (object_type_cd, description) values ('TABLEV', 'Table/View');
insert into ostrel_object_type (object_type_cd, description) values ('TABLE', 'Table');
insert into ostrel_object_type (object_type_cd, description) values ('VIEW', 'View');
insert into ostrel_object_type (object_type_cd, description) values ('SYSTABLE', 'System Table');
insert into ostrel_object_type (object_type_cd, description) values ('SYNONYM', 'Synonym');
insert into ostrel_object_type (object_type_cd, description) values ('TRIGGER', 'Trigger');
insert into ostrel_object_type (object_type_cd, description) values ('PROC', 'Procedure/Function');
insert into ostrel_object_type (object_type_cd, description) values ('PCOL', 'Procedure Column');
insert into ostrel_object_type (object_type_cd, description) values ('SEQ', 'Sequence');
insert into ostrel_object_type (object_type_cd, description) values ('DBMSROOT', 'DBMS Comparison');
insert into ostrel_object_type (object_type_cd, description) values ('ITEM', 'Item');
insert into ostrel_object_type (object_type_cd, description) values ('PRIV', 'Permission');
