-- The sample's right side (SampleB): the same tables, out of date. Against
-- SampleA it lacks customer 5 and order 4, holds customer 6 and order 5 that
-- SampleA no longer has, and differs in customers 2 and 3 and orders 2 and 3.
-- The products are the same on both sides.
-- SampleB indexes its customers by city; SampleA does not.
create index customer_city on customer (city);
insert into customer values (1, 'Ada Lovelace', 'London', 'ada@example.org');
insert into customer values (2, 'Jurgen Muller', 'Koeln', 'juergen@example.org');
insert into customer values (3, 'Zoë Ōsaka', '東京', 'zoe@example.org');
insert into customer values (4, 'Grace Hopper', null, 'grace@example.org');
insert into customer values (6, 'Charles Babbage', 'London', null);
insert into product values (1, 'Tea, green', 4.50);
insert into product values (2, 'Café crème', 3.20);
insert into product values (3, 'Scone', 2.75);
insert into orders values (1, 1, 1, 2, 9.00, '2026-03-01 09:15:00', null);
insert into orders values (2, 2, 2, 1, 2.95, '2026-03-01 10:30:00', 'ohne Zucker');
insert into orders values (3, 3, 3, 4, 11.00, '2026-03-02 16:46:00', null);
insert into orders values (5, 6, 2, 3, 9.60, '2026-02-27 12:00:00', 'cancelled');
