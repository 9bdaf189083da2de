# The sample's schema as SampleB holds it: an order's quantity defaults to 1
# there (SampleA has no default). Applied to sample-schema.sql for SampleB.
s/^  quantity integer not null,$/  quantity integer not null default 1,/
