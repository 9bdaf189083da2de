-- Line ends of written files (endl_cd).
insert into ostrel_end_of_line (endl_cd, description) values ('CRLF', 'CR/LF');
insert into ostrel_end_of_line (endl_cd, description) values ('CR', 'CR');
insert into ostrel_end_of_line (endl_cd, description) values ('LF', 'LF');
