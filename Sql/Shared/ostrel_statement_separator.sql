-- Statement separators of scripts (stmtsep_cd).
insert into ostrel_statement_separator (stmtsep_cd, description) values ('SC', ';');
insert into ostrel_statement_separator (stmtsep_cd, description) values ('GO', 'go');
insert into ostrel_statement_separator (stmtsep_cd, description) values ('SLASH', '/');
