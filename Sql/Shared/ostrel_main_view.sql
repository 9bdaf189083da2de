-- Pages of a schema-object comparison window (main_view_cd).
insert into ostrel_main_view (main_view_cd, description) values ('CONTENTS', '&Contents');
insert into ostrel_main_view (main_view_cd, description) values ('DATATYPE', '&Data type');
insert into ostrel_main_view (main_view_cd, description) values ('ITEMS', '&Items');
insert into ostrel_main_view (main_view_cd, description) values ('COLUMN', 'Co&lumn');
insert into ostrel_main_view (main_view_cd, description) values ('PK', '&Primary key');
insert into ostrel_main_view (main_view_cd, description) values ('INDEX', 'I&ndex');
insert into ostrel_main_view (main_view_cd, description) values ('FK', '&Foreign key');
insert into ostrel_main_view (main_view_cd, description) values ('CHECK', 'Chec&k constraint');
insert into ostrel_main_view (main_view_cd, description) values ('TRIGGER', '&Trigger');
insert into ostrel_main_view (main_view_cd, description) values ('FKEXP', '&Exported foreign key');
insert into ostrel_main_view (main_view_cd, description) values ('PRIV', 'Per&mission');
insert into ostrel_main_view (main_view_cd, description) values ('PROCCOL', 'Procedure co&lumn');
insert into ostrel_main_view (main_view_cd, description) values ('SCRIPTS1', 'Scripts &1');
insert into ostrel_main_view (main_view_cd, description) values ('SCRIPTS2', 'Scripts &2');
insert into ostrel_main_view (main_view_cd, description) values ('RUNHIST', '&Runs');
