-- Repository levels that this release creates.
insert into ostrel_replevel (replevel, description) values (145, 'Repository level 145');
