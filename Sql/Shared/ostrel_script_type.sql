-- Kinds of script attached to a result set (script_type_cd).
insert into ostrel_script_type (script_type_cd, description) values ('SQL', 'SQL');
