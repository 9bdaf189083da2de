-- Update of the Tallymatch repository from level 144 to level 145, on every product.
--
-- A repository made at level 144 holds the lookup rows of the build that made it: the earliest hold no object
-- SQL at all, later ones older texts of it. This step removes the rows this release ships again, and the step's
-- next files (ostrel_dbms_object, ostrel_dbms_sql_key, ostrel_dbms_column_code and ostrel_replevel of the Shared
-- folder) load them as a new repository has them.
--
-- Rows a user added are not told apart from shipped ones by any column, so only the definitions the shipped
-- files name are removed, by their product, object kind and statement kind: a definition of another kind (or a
-- key or code column of one) stays as it is. A definition's key and code columns go with it, so that columns an
-- older text had and the shipped one lacks do not linger. Run again, the step removes and loads the same rows.

-- Object SQL: the kinds ostrel_dbms_object.sql defines.
delete from ostrel_dbms_object where dbms_cd = 'PG' and ((sql_type_cd = 'RS' and object_type_cd in ('CKT', 'TRIGGER', 'PROC', 'PCOL', 'SEQ', 'PRIV', 'FKCOL', 'PKCOL', 'IDXCOL')) or (sql_type_cd = 'ADDINFO' and object_type_cd in ('PK', 'FK', 'INDEX', 'COLUMN', 'SCHCOL', 'PKCOL', 'FKCOL', 'IDXCOL')) or (sql_type_cd = 'IDENTYPE' and object_type_cd in ('TABLE', 'SCHCOL')));
delete from ostrel_dbms_object where dbms_cd = 'MARIADB' and ((sql_type_cd = 'RS' and object_type_cd in ('CKT', 'TRIGGER', 'PROC', 'PCOL', 'SEQ', 'COLDFLT', 'FKCOL', 'PKCOL', 'SCHCOL', 'IDXCOL')) or (sql_type_cd = 'ADDINFO' and object_type_cd in ('PK', 'FK', 'INDEX', 'COLUMN', 'SEQ', 'SCHCOL', 'PKCOL', 'FKCOL', 'IDXCOL')) or (sql_type_cd = 'IDENTYPE' and object_type_cd in ('TABLE', 'SCHCOL')));
delete from ostrel_dbms_object where dbms_cd = 'SQLITE' and ((sql_type_cd = 'RS' and object_type_cd in ('TRIGGER', 'CKT', 'FKCOL')) or (sql_type_cd = 'ADDINFO' and object_type_cd in ('INDEX', 'COLUMN', 'SCHCOL', 'IDXCOL')) or (sql_type_cd = 'IDENTYPE' and object_type_cd in ('TABLE', 'SCHCOL')));

-- Script templates: the foreign keys' drop and add, the identity reseed and the table's create ostrel_dbms_object.sql
-- ships.
delete from ostrel_dbms_object where dbms_cd in ('PG', 'MARIADB') and ((object_type_cd = 'FK' and sql_type_cd in ('DROP', 'ADD')) or (object_type_cd = 'TABLE' and sql_type_cd in ('RESEED', 'CRT')));
delete from ostrel_dbms_object where dbms_cd = 'SQLITE' and object_type_cd = 'TABLE' and sql_type_cd = 'CRT';

-- Key columns: the definitions ostrel_dbms_sql_key.sql gives keys for.
delete from ostrel_dbms_sql_key where dbms_cd in ('PG', 'MARIADB') and sql_type_cd = 'RS' and object_type_cd in ('CKT', 'TRIGGER', 'PROC', 'PCOL', 'SEQ');
delete from ostrel_dbms_sql_key where dbms_cd = 'SQLITE' and sql_type_cd = 'RS' and object_type_cd in ('TRIGGER', 'CKT');

-- Coded values: the definitions ostrel_dbms_column_code.sql gives codes for.
delete from ostrel_dbms_column_code where dbms_cd in ('PG', 'MARIADB') and sql_type_cd = 'RS' and object_type_cd = 'PROC';

-- The levels this release creates: 145 in place of 144.
delete from ostrel_replevel where replevel in (144, 145);

-- The object kinds of a table's grants, of a schema's foreign and primary key columns, of a schema's columns and
-- of a schema's indexes, which the object SQL above names: given again, as a new repository has them.
delete from ostrel_object_type where object_type_cd in ('PRIV', 'FKCOL', 'PKCOL', 'SCHCOL', 'IDXCOL');
insert into ostrel_object_type (object_type_cd, description) values ('PRIV', 'Permission');
insert into ostrel_object_type (object_type_cd, description) values ('FKCOL', 'Foreign Key Column');
insert into ostrel_object_type (object_type_cd, description) values ('PKCOL', 'Primary Key Column');
insert into ostrel_object_type (object_type_cd, description) values ('SCHCOL', 'Schema Column');
insert into ostrel_object_type (object_type_cd, description) values ('IDXCOL', 'Index Column');

-- Node kinds the earliest level-144 builds listed although the node table never stores them.
delete from ostrel_node_type where node_type_cd in ('DUMMY', 'BUSY', 'SENT', 'WORKSPACE');
