-- How character values are parsed before they are compared (parse_type_cd).
insert into ostrel_parse_type (parse_type_cd, description) values ('SQL', 'SQL');
insert into ostrel_parse_type (parse_type_cd, description) values ('TEXT', 'Text');
