-- Kinds of workspace tree node that are rows of the node table (node_type_cd).
insert into ostrel_node_type (node_type_cd, description) values ('CMPRSNRT', 'Comparison Root');
insert into ostrel_node_type (node_type_cd, description) values ('CMPRSNFD', 'Comparison Folder');
insert into ostrel_node_type (node_type_cd, description) values ('BOOKMARK', 'Bookmark');
insert into ostrel_node_type (node_type_cd, description) values ('RS', 'Resultset');
