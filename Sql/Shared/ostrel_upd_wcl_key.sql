-- Which key identifies the rows that a sync writes (upd_wcl_key_cd).
insert into ostrel_upd_wcl_key (upd_wcl_key_cd, description) values ('CMPKEY', 'Comparison Key');
insert into ostrel_upd_wcl_key (upd_wcl_key_cd, description) values ('PK', 'Primary Key/AK');
insert into ostrel_upd_wcl_key (upd_wcl_key_cd, description) values ('PKIFA', 'PK/AK if available');
