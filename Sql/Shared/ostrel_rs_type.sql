-- Result-set kinds (rs_type_cd); object_pattern_ind marks the kinds that stand for a pattern of objects.
insert into ostrel_rs_type (rs_type_cd, description, object_pattern_ind) values ('NONE', 'None', 0);
insert into ostrel_rs_type (rs_type_cd, description, object_pattern_ind) values ('TABLELS', 'Tables/Views', 1);
insert into ostrel_rs_type (rs_type_cd, description, object_pattern_ind) values ('PROCLS', 'Procedures', 1);
insert into ostrel_rs_type (rs_type_cd, description, object_pattern_ind) values ('SEQLS', 'Sequnces', 1);
insert into ostrel_rs_type (rs_type_cd, description, object_pattern_ind) values ('TBLVIEW', 'Table/View', 0);
insert into ostrel_rs_type (rs_type_cd, description, object_pattern_ind) values ('PROC', 'Procedure', 0);
insert into ostrel_rs_type (rs_type_cd, description, object_pattern_ind) values ('SEQ', 'Sequence', 0);
insert into ostrel_rs_type (rs_type_cd, description, object_pattern_ind) values ('QUERY', 'Query', 0);
insert into ostrel_rs_type (rs_type_cd, description, object_pattern_ind) values ('SHARED', 'Shared', 0);
insert into ostrel_rs_type (rs_type_cd, description, object_pattern_ind) values ('FOLDER', 'Folder', 0);
