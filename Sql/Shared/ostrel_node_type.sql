-- Kinds of workspace tree node (node_type_cd).
insert into ostrel_node_type (node_type_cd, description) values ('CMPRSNRT', 'Comparison Root');
insert into ostrel_node_type (node_type_cd, description) values ('CMPRSNFD', 'Comparison Folder');
insert into ostrel_node_type (node_type_cd, description) values ('BOOKMARK', 'Bookmark');
insert into ostrel_node_type (node_type_cd, description) values ('RS', 'Resultset');
insert into ostrel_node_type (node_type_cd, description) values ('DUMMY', '');
insert into ostrel_node_type (node_type_cd, description) values ('BUSY', '');
insert into ostrel_node_type (node_type_cd, description) values ('SENT', 'Sentinel');
insert into ostrel_node_type (node_type_cd, description) values ('WORKSPACE', 'Workspace');
