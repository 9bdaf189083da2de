-- The sample's tables. SampleB's copy differs as sample-b-schema.sed says,
-- and SampleA adds an index (sample-a.sql).
create table customer (
  id integer primary key,
  name varchar(60) not null,
  city varchar(40),
  email varchar(80)
);
create table product (
  id integer primary key,
  title varchar(60) not null,
  price numeric(10,2) not null
);
create table orders (
  id integer primary key,
  customer_id integer not null references customer (id),
  product_id integer not null references product (id),
  quantity integer not null,
  amount numeric(10,2),
  ordered_at timestamp,
  note varchar(100)
);
