-- Passes of a synchronisation (upd_pass_cd).
insert into ostrel_update_pass (upd_pass_cd, description) values ('SDOPD', 'delete');
insert into ostrel_update_pass (upd_pass_cd, description) values ('SDOPDIU', 'all');
insert into ostrel_update_pass (upd_pass_cd, description) values ('SDOPIU', 'insert/update');
