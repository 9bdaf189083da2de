-- Toolbars of a comparison view, in the order sort_seq gives them.
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCDBMS', 'DBMS', 1);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCFLDR', 'Folder', 2);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCPROC', 'Procedure', 3);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCQUERY', 'Query', 4);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCSEQ', 'Sequence', 5);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCTBLE', 'Table', 6);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCTBLI', 'Table', 7);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCTFKOU', 'Exported Foreign Key', 8);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCTPIV', 'Table Permission', 9);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCPROCI', 'Procedure', 10);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCPITMI', 'Items', 11);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCSCPT0', 'Scripts 1', 12);
insert into ostrel_toolbar (toolbar_cd, description, sort_seq) values ('TBCSCPT1', 'Scripts 2', 13);
