-- How timestamps are brought to the decimals of a comparison (decimals_math_cd).
insert into ostrel_decimals_math (decimals_math_cd, description) values ('ROUND', 'Round');
insert into ostrel_decimals_math (decimals_math_cd, description) values ('TRUNC', 'Truncate');
