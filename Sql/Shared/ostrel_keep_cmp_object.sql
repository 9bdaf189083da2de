-- Whether a comparison tree keeps the comparisons of its items (keep_cmp_obj_cd).
insert into ostrel_keep_cmp_object (keep_cmp_obj_cd, description) values ('YES', 'Yes');
insert into ostrel_keep_cmp_object (keep_cmp_obj_cd, description) values ('NO', 'No');
insert into ostrel_keep_cmp_object (keep_cmp_obj_cd, description) values ('DIF', 'if different');
