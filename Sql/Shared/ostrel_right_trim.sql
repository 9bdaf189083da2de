-- Where trailing blanks are trimmed (rtrim_cd).
insert into ostrel_right_trim (rtrim_cd, description) values ('RTRIMCOL', 'Per Col');
insert into ostrel_right_trim (rtrim_cd, description) values ('RTRIMALL', 'All');
