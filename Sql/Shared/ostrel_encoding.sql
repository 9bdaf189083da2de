-- Encodings of written files (encoding_cd).
insert into ostrel_encoding (encoding_cd, description) values ('UTF8', 'UTF-8');
insert into ostrel_encoding (encoding_cd, description) values ('UTF8BOM', 'UTF-8 with BOM');
insert into ostrel_encoding (encoding_cd, description) values ('UTF16LE', 'UTF-16');
