-- Named images that the DBMS catalogue rows may refer to.
insert into ostrel_image (image_id, description) values ('IDB_FUNCTION', 'Function');
insert into ostrel_image (image_id, description) values ('IDB_FUNCTION_SMALL', 'Function, small');
insert into ostrel_image (image_id, description) values ('IDB_PROC', 'Procedure');
insert into ostrel_image (image_id, description) values ('IDB_PROC_SMALL', 'Procedure, small');
