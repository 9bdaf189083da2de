-- The sample's left side (SampleA): the data as it should be.
-- SampleA's schema is ahead too: its orders are indexed by date.
create index orders_ordered_at on orders (ordered_at);
insert into customer values (1, 'Ada Lovelace', 'London', 'ada@example.org');
insert into customer values (2, 'Jürgen Müller', 'Köln', 'juergen@example.org');
insert into customer values (3, 'Zoë Ōsaka', '東京', null);
insert into customer values (4, 'Grace Hopper', null, 'grace@example.org');
insert into customer values (5, 'Søren Kierkegaard', 'København', 'soren@example.org');
insert into product values (1, 'Tea, green', 4.50);
insert into product values (2, 'Café crème', 3.20);
insert into product values (3, 'Scone', 2.75);
insert into orders values (1, 1, 1, 2, 9.00, '2026-03-01 09:15:00', null);
insert into orders values (2, 2, 2, 1, 3.20, '2026-03-01 10:30:00', 'ohne Zucker');
insert into orders values (3, 3, 3, 4, 11.00, '2026-03-02 16:45:30', null);
insert into orders values (4, 5, 1, 1, 4.50, '2026-03-03 08:00:00', 'new customer');
