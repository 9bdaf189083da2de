-- Repository types (rep_type_cd).
insert into ostrel_rep_type (rep_type_cd, description) values ('CUR', 'Current');
