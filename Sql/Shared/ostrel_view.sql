-- Views in which a workspace node is shown (view_cd).
insert into ostrel_view (view_cd, description) values ('NONE', '');
insert into ostrel_view (view_cd, description) values ('DETAIL', 'Detail');
insert into ostrel_view (view_cd, description) values ('MSG', 'Messages');
insert into ostrel_view (view_cd, description) values ('SETTINGS', 'Settings');
insert into ostrel_view (view_cd, description) values ('DUALSQL', 'Sql');
insert into ostrel_view (view_cd, description) values ('PROPS', 'Properties');
