-- Repository levels that this release creates.
insert into ostrel_replevel (replevel, description) values (144, 'Repository level 144');
