-- When generated scripts quote identifiers (quoteident_cd).
insert into ostrel_quote_identifier (quoteident_cd, description) values ('QIIFNEC', 'If necessary');
insert into ostrel_quote_identifier (quoteident_cd, description) values ('QIYES', 'Yes');
insert into ostrel_quote_identifier (quoteident_cd, description) values ('QINO', 'No');
