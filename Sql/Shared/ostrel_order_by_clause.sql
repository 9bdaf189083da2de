-- Order-by modes of an inline comparison (order_by_clause_cd).
insert into ostrel_order_by_clause (order_by_clause_cd, description) values ('OBCYES', 'Yes');
insert into ostrel_order_by_clause (order_by_clause_cd, description) values ('OBCNO', 'No');
insert into ostrel_order_by_clause (order_by_clause_cd, description) values ('OBCCUST', 'Custom');
