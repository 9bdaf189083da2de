-- Whether trailing blanks are removed (rtrimspace_cd).
insert into ostrel_rtrim_space (rtrimspace_cd, description) values ('RTSYES', 'Yes');
insert into ostrel_rtrim_space (rtrimspace_cd, description) values ('RTSNO', 'No');
insert into ostrel_rtrim_space (rtrimspace_cd, description) values ('RTCHAR', 'Fixed Char');
insert into ostrel_rtrim_space (rtrimspace_cd, description) values ('RTSCS', 'Comparison Setting');
insert into ostrel_rtrim_space (rtrimspace_cd, description) values ('RTSUS', 'Updates Setting');
insert into ostrel_rtrim_space (rtrimspace_cd, description) values ('RTSWCL', 'Where Clause Columns');
