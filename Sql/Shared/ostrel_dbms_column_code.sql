-- Display texts of coded values in the result columns of the per-DBMS object SQL.
insert into ostrel_dbms_column_code (dbms_cd, object_type_cd, sql_type_cd, column_name, code, description) values ('PG', 'PROC', 'RS', 'procedure_type', '1', 'Procedure');
insert into ostrel_dbms_column_code (dbms_cd, object_type_cd, sql_type_cd, column_name, code, description) values ('PG', 'PROC', 'RS', 'procedure_type', '2', 'Function');
insert into ostrel_dbms_column_code (dbms_cd, object_type_cd, sql_type_cd, column_name, code, description) values ('MARIADB', 'PROC', 'RS', 'procedure_type', '1', 'Procedure');
insert into ostrel_dbms_column_code (dbms_cd, object_type_cd, sql_type_cd, column_name, code, description) values ('MARIADB', 'PROC', 'RS', 'procedure_type', '2', 'Function');
