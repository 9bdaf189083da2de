-- The SQL that reads each kind of schema object from a product's own catalogue, per DBMS, object kind and
-- statement kind: the identity arrives as named parameters, the result columns are named below each key.
-- A kind a product lacks (SQLite: sequences, procedures) has no row.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'CKT', 'RS', 'table_cat', 'table_schem', 'table_name', 'constraint_name', NULL, NULL, NULL, NULL,
'select cast(current_database() as varchar(128)) as table_cat, cast(n.nspname as varchar(128)) as table_schem,
  cast(t.relname as varchar(128)) as table_name, cast(c.conname as varchar(128)) as constraint_name,
  case when c.convalidated then 1 else 0 end as validated,
  pg_catalog.pg_get_constraintdef(c.oid, true) as check_clause
from pg_catalog.pg_constraint c
  join pg_catalog.pg_class t on t.oid = c.conrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
where c.contype = ''c'' and n.nspname = coalesce(:table_schem, current_schema()) and t.relname = :table_name
order by c.conname');
-- psqlODBC tells a table's grants only to its owner: they are read from the table's access list, in the
-- columns and order of SQLTablePrivileges (a table without a list has its owner's default grants).
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'PRIV', 'RS', 'table_cat', 'table_schem', 'table_name', 'privilege', NULL, NULL, NULL, NULL,
'select cast(current_database() as varchar(128)) as table_cat, cast(n.nspname as varchar(128)) as table_schem,
  cast(t.relname as varchar(128)) as table_name,
  cast(pg_catalog.pg_get_userbyid(a.grantor) as varchar(128)) as grantor,
  cast(case when a.grantee = 0 then ''PUBLIC'' else pg_catalog.pg_get_userbyid(a.grantee) end as varchar(128)) as grantee,
  cast(a.privilege_type as varchar(128)) as privilege,
  cast(case when a.is_grantable then ''YES'' else ''NO'' end as varchar(3)) as is_grantable
from pg_catalog.pg_class t
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  cross join lateral pg_catalog.aclexplode(coalesce(t.relacl, pg_catalog.acldefault(''r'', t.relowner))) a
where n.nspname = coalesce(:table_schem, current_schema()) and t.relname = :table_name
order by 5, 6, 4');
-- The primary key columns of all the tables of a schema, in the columns of SQLPrimaryKeys: a table list reads
-- them with this one query instead of a call per table.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'PKCOL', 'RS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select cast(current_database() as varchar(128)) as table_cat, cast(n.nspname as varchar(128)) as table_schem,
  cast(t.relname as varchar(128)) as table_name, cast(a.attname as varchar(128)) as column_name,
  cast(k.n as smallint) as key_seq, cast(i.relname as varchar(128)) as pk_name
from pg_catalog.pg_index x
  join pg_catalog.pg_class t on t.oid = x.indrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  join pg_catalog.pg_class i on i.oid = x.indexrelid
  cross join lateral unnest(cast(x.indkey as smallint[])) with ordinality as k(attnum, n)
  join pg_catalog.pg_attribute a on a.attrelid = t.oid and a.attnum = k.attnum
where x.indisprimary and n.nspname = coalesce(:table_schem, current_schema())
order by n.nspname, t.relname, k.n');
-- The foreign keys of all the tables of a schema, both ways, in the columns and codes of SQLForeignKeys: a table
-- list reads them with this one query instead of a call per table.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'FKCOL', 'RS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select cast(current_database() as varchar(128)) as pktable_cat, cast(pn.nspname as varchar(128)) as pktable_schem,
  cast(pt.relname as varchar(128)) as pktable_name, cast(pa.attname as varchar(128)) as pkcolumn_name,
  cast(current_database() as varchar(128)) as fktable_cat, cast(fn.nspname as varchar(128)) as fktable_schem,
  cast(ft.relname as varchar(128)) as fktable_name, cast(fa.attname as varchar(128)) as fkcolumn_name,
  cast(k.n as smallint) as key_seq,
  cast(case c.confupdtype when ''c'' then 0 when ''r'' then 1 when ''n'' then 2 when ''d'' then 4 else 3 end as smallint) as update_rule,
  cast(case c.confdeltype when ''c'' then 0 when ''r'' then 1 when ''n'' then 2 when ''d'' then 4 else 3 end as smallint) as delete_rule,
  cast(c.conname as varchar(128)) as fk_name, cast(pi.relname as varchar(128)) as pk_name,
  cast(case when c.condeferrable and c.condeferred then 5 when c.condeferrable then 6 else 7 end as smallint) as deferrability
from pg_catalog.pg_constraint c
  join pg_catalog.pg_class ft on ft.oid = c.conrelid
  join pg_catalog.pg_namespace fn on fn.oid = ft.relnamespace
  join pg_catalog.pg_class pt on pt.oid = c.confrelid
  join pg_catalog.pg_namespace pn on pn.oid = pt.relnamespace
  left join pg_catalog.pg_class pi on pi.oid = c.conindid
  cross join lateral unnest(c.conkey, c.confkey) with ordinality as k(fk, pk, n)
  join pg_catalog.pg_attribute fa on fa.attrelid = c.conrelid and fa.attnum = k.fk
  join pg_catalog.pg_attribute pa on pa.attrelid = c.confrelid and pa.attnum = k.pk
where c.contype = ''f'' and (fn.nspname = coalesce(:table_schem, current_schema())
  or pn.nspname = coalesce(:table_schem, current_schema()))
order by fn.nspname, ft.relname, c.conname, k.n');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'TRIGGER', 'RS', 'table_cat', 'table_schem', 'table_name', 'trigger_name', NULL, NULL, NULL, NULL,
'select cast(current_database() as varchar(128)) as table_cat, cast(n.nspname as varchar(128)) as table_schem,
  cast(t.relname as varchar(128)) as table_name, cast(g.tgname as varchar(128)) as trigger_name,
  case when g.tgenabled = ''D'' then 0 else 1 end as status,
  cast(case when g.tgtype & 2 <> 0 then ''BEFORE'' when g.tgtype & 64 <> 0 then ''INSTEAD OF'' else ''AFTER'' end as varchar(10)) as action_timing,
  cast(concat_ws('' OR '', case when g.tgtype & 4 <> 0 then ''INSERT'' end, case when g.tgtype & 16 <> 0 then ''UPDATE'' end,
    case when g.tgtype & 8 <> 0 then ''DELETE'' end, case when g.tgtype & 32 <> 0 then ''TRUNCATE'' end) as varchar(40)) as event_manipulation,
  cast(case when g.tgtype & 1 <> 0 then ''ROW'' else ''STATEMENT'' end as varchar(10)) as action_orientation,
  cast(f.proname as varchar(128)) as action_function
from pg_catalog.pg_trigger g
  join pg_catalog.pg_class t on t.oid = g.tgrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  join pg_catalog.pg_proc f on f.oid = g.tgfoid
where not g.tgisinternal and n.nspname = coalesce(:table_schem, current_schema()) and t.relname = :table_name
order by g.tgname');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'PROC', 'RS', 'procedure_cat', 'procedure_schem', NULL, 'procedure_name', 'procedure_sig', 'procedure_type', NULL, 'procedure_text',
'select cast(current_database() as varchar(128)) as procedure_cat, cast(n.nspname as varchar(128)) as procedure_schem,
  cast(p.proname as varchar(128)) as procedure_name,
  cast(g.sig as varchar(512)) as procedure_sig,
  case p.prokind when ''p'' then 1 else 2 end as procedure_type,
  cast(pg_catalog.pg_get_function_result(p.oid) as varchar(512)) as result_type,
  cast(l.lanname as varchar(128)) as language,
  pg_catalog.pg_get_functiondef(p.oid) as procedure_text
from pg_catalog.pg_proc p
  join pg_catalog.pg_namespace n on n.oid = p.pronamespace
  join pg_catalog.pg_language l on l.oid = p.prolang
  cross join lateral (select coalesce(string_agg(case t.typname when ''int4'' then ''integer'' when ''int2'' then ''smallint''
      when ''int8'' then ''bigint'' when ''numeric'' then ''numeric'' when ''float4'' then ''real'' when ''float8'' then ''double''
      when ''varchar'' then ''varchar'' when ''bpchar'' then ''char'' when ''text'' then ''text'' when ''bool'' then ''boolean''
      when ''date'' then ''date'' when ''time'' then ''time'' when ''timestamp'' then ''timestamp'' when ''bytea'' then ''binary''
      else pg_catalog.format_type(t.oid, null) end, '', '' order by a.ord), '''') as sig
    from unnest(coalesce(p.proallargtypes, cast(p.proargtypes as oid[])), p.proargmodes) with ordinality as a(typid, mode, ord)
      join pg_catalog.pg_type t on t.oid = a.typid
    where a.mode is null or a.mode in (''i'', ''b'', ''v'') or (a.mode = ''o'' and p.prokind = ''p'')) g
where p.prokind in (''f'', ''p'') and n.nspname not in (''pg_catalog'', ''information_schema'') and n.nspname not like ''pg_toast%''
  and not exists (select 1 from pg_catalog.pg_depend d
    where d.classid = ''pg_catalog.pg_proc''::regclass and d.objid = p.oid and d.deptype = ''e'')
  and (n.nspname = :procedure_schem or (n.nspname like coalesce(:procedure_schem, ''%'')
    and not exists (select 1 from pg_catalog.pg_namespace x where x.nspname = :procedure_schem)))
  and (p.proname = :procedure_name or (p.proname like coalesce(:procedure_name, ''%'')
    and not exists (select 1 from pg_catalog.pg_proc y where y.pronamespace = p.pronamespace and y.proname = :procedure_name)))
  and g.sig like coalesce(:procedure_sig, '''')
order by 2, 3, 4');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'PCOL', 'RS', 'procedure_cat', 'procedure_schem', NULL, 'procedure_name', 'procedure_sig', NULL, 'id', NULL,
'select cast(current_database() as varchar(128)) as procedure_cat, cast(n.nspname as varchar(128)) as procedure_schem,
  cast(p.proname as varchar(128)) as procedure_name,
  cast(g.sig as varchar(512)) as procedure_sig,
  cast(a.name as varchar(128)) as "column",
  case when a.id = 0 then 5 when a.mode = ''o'' then 4 when a.mode = ''b'' then 2 when a.mode = ''t'' then 3 else 1 end as column_type,
  case ty.typname when ''int4'' then 4 when ''int2'' then 5 when ''int8'' then -5 when ''numeric'' then 2 when ''float4'' then 7
    when ''float8'' then 8 when ''varchar'' then 12 when ''bpchar'' then 1 when ''text'' then -1 when ''bool'' then -7
    when ''date'' then 91 when ''time'' then 92 when ''timestamp'' then 93 when ''timestamptz'' then 93
    when ''bytea'' then -3 when ''uuid'' then -11 else 12 end as sql_data_type,
  cast(pg_catalog.format_type(a.typid, null) as varchar(256)) as "data type",
  a.id as id
from pg_catalog.pg_proc p
  join pg_catalog.pg_namespace n on n.oid = p.pronamespace
  join lateral (
    select 0 as id, cast(null as text) as name, cast(''r'' as text) as mode, p.prorettype as typid
    where p.prokind = ''f'' and p.prorettype <> ''pg_catalog.void''::regtype and not p.proretset
      and coalesce(array_position(p.proargmodes, ''o''), array_position(p.proargmodes, ''b''), array_position(p.proargmodes, ''t'')) is null
    union all
    select u.ord, u.argname, cast(coalesce(p.proargmodes[u.ord], ''i'') as text), u.typid
    from unnest(coalesce(p.proallargtypes, cast(p.proargtypes as oid[])), p.proargnames) with ordinality as u(typid, argname, ord)
  ) a on true
  join pg_catalog.pg_type ty on ty.oid = a.typid
  cross join lateral (select coalesce(string_agg(case t.typname when ''int4'' then ''integer'' when ''int2'' then ''smallint''
      when ''int8'' then ''bigint'' when ''numeric'' then ''numeric'' when ''float4'' then ''real'' when ''float8'' then ''double''
      when ''varchar'' then ''varchar'' when ''bpchar'' then ''char'' when ''text'' then ''text'' when ''bool'' then ''boolean''
      when ''date'' then ''date'' when ''time'' then ''time'' when ''timestamp'' then ''timestamp'' when ''bytea'' then ''binary''
      else pg_catalog.format_type(t.oid, null) end, '', '' order by s.ord), '''') as sig
    from unnest(coalesce(p.proallargtypes, cast(p.proargtypes as oid[])), p.proargmodes) with ordinality as s(typid, mode, ord)
      join pg_catalog.pg_type t on t.oid = s.typid
    where s.mode is null or s.mode in (''i'', ''b'', ''v'') or (s.mode = ''o'' and p.prokind = ''p'')) g
where n.nspname = coalesce(:procedure_schem, current_schema()) and p.proname = :procedure_name
  and g.sig = coalesce(:procedure_sig, '''')
order by a.id');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'SEQ', 'RS', 'sequence_cat', 'sequence_schem', NULL, 'sequence_name', NULL, NULL, NULL, NULL,
'select cast(current_database() as varchar(128)) as sequence_cat, cast(s.schemaname as varchar(128)) as sequence_schem,
  cast(s.sequencename as varchar(128)) as sequence_name, cast(pg_catalog.format_type(s.data_type, null) as varchar(60)) as data_type,
  s.start_value, s.min_value, s.max_value, s.increment_by, case when s.cycle then 1 else 0 end as cycle, s.cache_size
from pg_catalog.pg_sequences s
where (s.schemaname = :sequence_schem or (s.schemaname like coalesce(:sequence_schem, ''%'')
    and not exists (select 1 from pg_catalog.pg_namespace x where x.nspname = :sequence_schem)))
  and (s.sequencename = :sequence_name or (s.sequencename like coalesce(:sequence_name, ''%'')
    and not exists (select 1 from pg_catalog.pg_sequences y where y.schemaname = s.schemaname and y.sequencename = :sequence_name)))
order by 2, 3');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'PK', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select 1 as status, case when c.condeferrable then 1 else 0 end as deferrable,
  case when i.indisclustered then 1 else 0 end as clustered
from pg_catalog.pg_constraint c
  join pg_catalog.pg_class t on t.oid = c.conrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  left join pg_catalog.pg_index i on i.indexrelid = c.conindid
where c.contype = ''p'' and n.nspname = coalesce(:table_schem, current_schema()) and t.relname = :table_name
  and c.conname = :object_name');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'FK', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select case when exists (select 1 from pg_catalog.pg_trigger g where g.tgconstraint = c.oid and g.tgenabled = ''D'')
    then 0 else 1 end as status,
  case when c.convalidated then 1 else 0 end as validated,
  cast(case c.confmatchtype when ''f'' then ''FULL'' when ''p'' then ''PARTIAL'' else ''SIMPLE'' end as varchar(10)) as match_option
from pg_catalog.pg_constraint c
  join pg_catalog.pg_class t on t.oid = c.conrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
where c.contype = ''f'' and n.nspname = coalesce(:table_schem, current_schema()) and t.relname = :table_name
  and c.conname = :object_name');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'INDEX', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select case when i.indisvalid and i.indisready then 1 else 0 end as status,
  cast(a.amname as varchar(128)) as index_type,
  pg_catalog.pg_get_expr(i.indpred, i.indrelid, true) as filter_condition
from pg_catalog.pg_index i
  join pg_catalog.pg_class x on x.oid = i.indexrelid
  join pg_catalog.pg_class t on t.oid = i.indrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  join pg_catalog.pg_am a on a.oid = x.relam
where n.nspname = coalesce(:table_schem, current_schema()) and t.relname = :table_name and x.relname = :object_name');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'COLUMN', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select cast(a.attname as varchar(128)) as column_name,
  cast(case when ty.typtype in (''d'', ''e'', ''c'', ''r'', ''m'') then pg_catalog.format_type(a.atttypid, a.atttypmod) end as varchar(256)) as custom_type_name,
  cast(case when a.attcollation <> ty.typcollation then co.collname end as varchar(128)) as collation_name,
  cast(case a.attgenerated when ''s'' then ''STORED'' end as varchar(10)) as generated
from pg_catalog.pg_attribute a
  join pg_catalog.pg_class t on t.oid = a.attrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  join pg_catalog.pg_type ty on ty.oid = a.atttypid
  left join pg_catalog.pg_collation co on co.oid = a.attcollation
where a.attnum > 0 and not a.attisdropped and n.nspname = coalesce(:table_schem, current_schema())
  and t.relname = :table_name
order by a.attnum');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'TABLE', 'IDENTYPE', 'table_cat', 'table_schem', NULL, 'table_name', NULL, NULL, NULL, NULL,
'select cast(current_database() as varchar(128)) as table_cat, cast(n.nspname as varchar(128)) as table_schem,
  cast(t.relname as varchar(128)) as table_name, cast(a.attname as varchar(128)) as column_name,
  case a.attidentity when ''a'' then 3 when ''d'' then 2 else 4 end as identity_type
from pg_catalog.pg_attribute a
  join pg_catalog.pg_class t on t.oid = a.attrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  left join pg_catalog.pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum
where a.attnum > 0 and not a.attisdropped and n.nspname = coalesce(:table_schem, current_schema())
  and t.relname = :table_name
  and (a.attidentity in (''a'', ''d'') or pg_catalog.pg_get_expr(d.adbin, d.adrelid) like ''nextval(%'')
order by a.attnum');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'CKT', 'RS', 'table_cat', NULL, 'table_name', 'constraint_name', NULL, NULL, NULL, NULL,
'select c.constraint_schema as table_cat, c.table_name, c.constraint_name, c.level, c.check_clause
from information_schema.check_constraints c
where c.constraint_schema = coalesce(:table_cat, database()) and c.table_name = :table_name
order by c.constraint_name');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'TRIGGER', 'RS', 'table_cat', NULL, 'table_name', 'trigger_name', NULL, NULL, NULL, NULL,
'select g.event_object_schema as table_cat, g.event_object_table as table_name, g.trigger_name,
  g.action_timing, g.event_manipulation, g.action_orientation, g.action_order, g.action_statement
from information_schema.triggers g
where g.event_object_schema = coalesce(:table_cat, database()) and g.event_object_table = :table_name
order by g.trigger_name');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'PROC', 'RS', 'procedure_cat', NULL, NULL, 'procedure_name', 'procedure_sig', 'procedure_type', NULL, 'procedure_text',
'select r.routine_schema as procedure_cat, r.routine_name as procedure_name,
  coalesce((select group_concat(case lower(q.data_type) when ''int'' then ''integer'' when ''mediumint'' then ''integer''
      when ''decimal'' then ''numeric'' when ''float'' then ''real'' when ''datetime'' then ''timestamp'' when ''tinytext'' then ''text''
      when ''mediumtext'' then ''text'' when ''longtext'' then ''text'' when ''varbinary'' then ''binary'' when ''tinyblob'' then ''binary''
      when ''blob'' then ''binary'' when ''mediumblob'' then ''binary'' when ''longblob'' then ''binary'' else lower(q.data_type) end
      order by q.ordinal_position separator '', '')
    from information_schema.parameters q
    where q.specific_schema = r.routine_schema and q.specific_name = r.specific_name and q.routine_type = r.routine_type and q.ordinal_position > 0), '''') as procedure_sig,
  case r.routine_type when ''PROCEDURE'' then 1 else 2 end as procedure_type,
  (select group_concat(concat_ws('' '', p.parameter_mode, p.parameter_name, p.dtd_identifier)
      order by p.ordinal_position separator '', '')
    from information_schema.parameters p
    where p.specific_schema = r.routine_schema and p.specific_name = r.specific_name
      and p.routine_type = r.routine_type and p.ordinal_position > 0) as parameters,
  r.dtd_identifier as result_type, r.is_deterministic, r.sql_data_access, r.security_type,
  r.routine_definition as procedure_text
from information_schema.routines r
where r.routine_schema not in (''information_schema'', ''mysql'', ''performance_schema'', ''sys'')
  and (r.routine_schema = :procedure_cat or (r.routine_schema like coalesce(:procedure_cat, ''%'')
    and not exists (select 1 from information_schema.schemata x where x.schema_name = :procedure_cat)))
  and (r.routine_name = :procedure_name or (r.routine_name like coalesce(:procedure_name, ''%'')
    and not exists (select 1 from information_schema.routines y
      where y.routine_schema = r.routine_schema and y.routine_name = :procedure_name)))
having procedure_sig like coalesce(:procedure_sig, ''%'')
order by 1, 2, 3');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'PCOL', 'RS', 'procedure_cat', NULL, NULL, 'procedure_name', 'procedure_sig', NULL, 'id', NULL,
'select p.specific_schema as procedure_cat, p.specific_name as procedure_name,
  coalesce((select group_concat(case lower(q.data_type) when ''int'' then ''integer'' when ''mediumint'' then ''integer''
      when ''decimal'' then ''numeric'' when ''float'' then ''real'' when ''datetime'' then ''timestamp'' when ''tinytext'' then ''text''
      when ''mediumtext'' then ''text'' when ''longtext'' then ''text'' when ''varbinary'' then ''binary'' when ''tinyblob'' then ''binary''
      when ''blob'' then ''binary'' when ''mediumblob'' then ''binary'' when ''longblob'' then ''binary'' else lower(q.data_type) end
      order by q.ordinal_position separator '', '')
    from information_schema.parameters q
    where q.specific_schema = p.specific_schema and q.specific_name = p.specific_name and q.routine_type = p.routine_type and q.ordinal_position > 0), '''') as procedure_sig,
  p.parameter_name as `column`,
  case when p.ordinal_position = 0 then 5 when p.parameter_mode = ''OUT'' then 4 when p.parameter_mode = ''INOUT'' then 2
    else 1 end as column_type,
  case lower(p.data_type) when ''int'' then 4 when ''integer'' then 4 when ''smallint'' then 5 when ''tinyint'' then -6
    when ''mediumint'' then 4 when ''bigint'' then -5 when ''decimal'' then 3 when ''float'' then 7 when ''double'' then 8
    when ''varchar'' then 12 when ''char'' then 1 when ''text'' then -1 when ''mediumtext'' then -1 when ''longtext'' then -1
    when ''tinytext'' then -1 when ''date'' then 91 when ''time'' then 92 when ''datetime'' then 93 when ''timestamp'' then 93
    when ''binary'' then -2 when ''varbinary'' then -3 when ''blob'' then -4 when ''longblob'' then -4 when ''bit'' then -7
    else 12 end as sql_data_type,
  p.dtd_identifier as `data type`,
  coalesce(p.character_maximum_length, p.numeric_precision, p.datetime_precision) as size,
  p.numeric_scale as `dec`,
  case when p.numeric_precision is not null then 10 end as scale,
  p.ordinal_position as id
from information_schema.parameters p
where p.specific_schema = coalesce(:procedure_cat, database()) and p.specific_name = :procedure_name
having procedure_sig = coalesce(:procedure_sig, '''')
order by p.ordinal_position');
-- MariaDB (before 11.5) keeps the attributes of a sequence only in the one row of the sequence itself, which no
-- catalogue view shows: the list gives them as NULL, and the ADDINFO text below reads them from the row of each
-- listed sequence, the program writing the name of the sequence, quoted, in place of {sequence}. Its columns fill
-- the columns of the same name.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'SEQ', 'RS', 'sequence_cat', NULL, NULL, 'sequence_name', NULL, NULL, NULL, NULL,
'select t.table_schema as sequence_cat, t.table_name as sequence_name,
  cast(coalesce((select case c.data_type when ''int'' then ''integer'' else c.data_type end
    from information_schema.columns c
    where c.table_schema = t.table_schema and c.table_name = t.table_name and c.column_name = ''start_value''),
    ''bigint'') as char(60)) as data_type,
  cast(null as signed) as start_value, cast(null as signed) as min_value, cast(null as signed) as max_value,
  cast(null as signed) as increment_by, cast(null as signed) as cycle, cast(null as signed) as cache_size,
  t.table_comment as remarks
from information_schema.tables t
where t.table_type = ''SEQUENCE''
  and (t.table_schema = :sequence_cat or (t.table_schema like coalesce(:sequence_cat, ''%'')
    and not exists (select 1 from information_schema.schemata x where x.schema_name = :sequence_cat)))
  and (t.table_name = :sequence_name or (t.table_name like coalesce(:sequence_name, ''%'')
    and not exists (select 1 from information_schema.tables y
      where y.table_schema = t.table_schema and y.table_name = :sequence_name and y.table_type = ''SEQUENCE'')))
order by 1, 2');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'SEQ', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select s.start_value, s.minimum_value as min_value, s.maximum_value as max_value, s.increment as increment_by,
  s.cycle_option as cycle, s.cache_size
from {sequence} s');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'COLDFLT', 'RS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select c.column_name, c.column_default as column_def
from information_schema.columns c
where c.table_schema = coalesce(:table_cat, database()) and c.table_name = :table_name
order by c.ordinal_position');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'PK', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select 1 as status, max(s.index_type) as index_type
from information_schema.statistics s
where s.table_schema = coalesce(:table_cat, database()) and s.table_name = :table_name and s.index_name = :object_name
group by s.index_name');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'FK', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select 1 as status, r.match_option
from information_schema.referential_constraints r
where r.constraint_schema = coalesce(:table_cat, database()) and r.table_name = :table_name
  and r.constraint_name = :object_name');
-- The primary key columns of all the tables of a schema, in the columns of SQLPrimaryKeys: a table list reads
-- them with this one query instead of a call per table.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'PKCOL', 'RS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select s.table_schema as table_cat, cast(null as char(1)) as table_schem, s.table_name, s.column_name,
  cast(s.seq_in_index as signed) as key_seq, s.index_name as pk_name
from information_schema.statistics s
where s.index_name = ''PRIMARY'' and s.table_schema = coalesce(:table_cat, database())
order by s.table_name, s.seq_in_index');
-- The foreign keys of all the tables of a schema, both ways, in the columns and codes of SQLForeignKeys: a table
-- list reads them with this one query instead of a call per table. The keys of the schema's own tables are looked
-- up by their schema, which the server reads from that schema's tables alone; only the keys that reference it from
-- other schemas need a look at every schema. Each side of the join is read once into a derived table (the
-- constraints' with a key on their names), not joined row by row.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'FKCOL', 'RS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select k.referenced_table_schema as pktable_cat, cast(null as char(1)) as pktable_schem,
  k.referenced_table_name as pktable_name, k.referenced_column_name as pkcolumn_name,
  k.table_schema as fktable_cat, cast(null as char(1)) as fktable_schem, k.table_name as fktable_name,
  k.column_name as fkcolumn_name, cast(k.ordinal_position as signed) as key_seq,
  case r.update_rule when ''CASCADE'' then 0 when ''RESTRICT'' then 1 when ''SET NULL'' then 2
    when ''SET DEFAULT'' then 4 else 3 end as update_rule,
  case r.delete_rule when ''CASCADE'' then 0 when ''RESTRICT'' then 1 when ''SET NULL'' then 2
    when ''SET DEFAULT'' then 4 else 3 end as delete_rule,
  k.constraint_name as fk_name, r.unique_constraint_name as pk_name, 7 as deferrability
from (select u.constraint_schema, u.table_schema, u.table_name, u.constraint_name, u.column_name, u.ordinal_position,
      u.referenced_table_schema, u.referenced_table_name, u.referenced_column_name
    from information_schema.key_column_usage u
    where u.table_schema = coalesce(:table_cat, database()) and u.referenced_table_name is not null
    union all
    select u.constraint_schema, u.table_schema, u.table_name, u.constraint_name, u.column_name, u.ordinal_position,
      u.referenced_table_schema, u.referenced_table_name, u.referenced_column_name
    from information_schema.key_column_usage u
    where u.referenced_table_schema = coalesce(:table_cat, database())
      and u.table_schema <> coalesce(:table_cat, database())) k
  join (select c.constraint_schema, c.table_name, c.constraint_name, c.update_rule, c.delete_rule,
      c.unique_constraint_name
    from information_schema.referential_constraints c
    where c.constraint_schema = coalesce(:table_cat, database())
    union all
    select c.constraint_schema, c.table_name, c.constraint_name, c.update_rule, c.delete_rule,
      c.unique_constraint_name
    from information_schema.referential_constraints c
    where c.unique_constraint_schema = coalesce(:table_cat, database())
      and c.constraint_schema <> coalesce(:table_cat, database())) r
    on r.constraint_schema = k.constraint_schema and r.table_name = k.table_name
      and r.constraint_name = k.constraint_name
order by k.table_schema, k.table_name, k.constraint_name, k.ordinal_position');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'INDEX', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select case when max(s.ignored) = ''YES'' then 0 else 1 end as status, max(s.index_type) as index_type,
  max(s.index_comment) as index_comment
from information_schema.statistics s
where s.table_schema = coalesce(:table_cat, database()) and s.table_name = :table_name and s.index_name = :object_name
group by s.index_name');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'COLUMN', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select c.column_name, c.column_type, c.character_set_name as character_set, c.collation_name, c.extra,
  c.column_comment
from information_schema.columns c
where c.table_schema = coalesce(:table_cat, database()) and c.table_name = :table_name
order by c.ordinal_position');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'TABLE', 'IDENTYPE', 'table_cat', NULL, NULL, 'table_name', NULL, NULL, NULL, NULL,
'select c.table_schema as table_cat, c.table_name, c.column_name, 1 as identity_type
from information_schema.columns c
where c.table_schema = coalesce(:table_cat, database()) and c.table_name = :table_name
  and c.extra like ''%auto_increment%''
order by c.ordinal_position');
-- SQLite keeps a trigger only as its definition: the timing and the event are read from the words after the
-- name as written (bare, or quoted with its quote doubled inside); a header they cannot be read from (a
-- schema-qualified name, a comment) leaves them NULL. SQLite triggers are always for each row.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('SQLITE', 'TRIGGER', 'RS', NULL, NULL, 'table_name', 'trigger_name', NULL, NULL, NULL, NULL,
'with t(table_name, trigger_name, definition, r) as (
  select m.tbl_name, m.name, m.sql, ltrim(substr(m.sql, instr(upper(m.sql), ''TRIGGER'') + 7), '' '' || char(9, 10, 13))
  from sqlite_master m
  where m.type = ''trigger'' and m.tbl_name = :table_name),
  n(table_name, trigger_name, definition, r) as (
  select t.table_name, t.trigger_name, t.definition,
    case when upper(substr(t.r, 1, 13)) = ''IF NOT EXISTS'' then ltrim(substr(t.r, 14), '' '' || char(9, 10, 13))
      else t.r end
  from t),
  w(table_name, trigger_name, definition, r, l) as (
  select n.table_name, n.trigger_name, n.definition, n.r,
    case substr(n.r, 1, 1)
      when ''"'' then 2 * length(n.trigger_name) + 2 - length(replace(n.trigger_name, ''"'', ''''))
      when ''`'' then 2 * length(n.trigger_name) + 2 - length(replace(n.trigger_name, ''`'', ''''))
      when '''''''' then 2 * length(n.trigger_name) + 2 - length(replace(n.trigger_name, '''''''', ''''))
      when ''['' then length(n.trigger_name) + 2
      else length(n.trigger_name) end
  from n),
  k(table_name, trigger_name, definition, ok, r) as (
  select w.table_name, w.trigger_name, w.definition,
    case substr(w.r, 1, 1) when ''"'' then substr(w.r, w.l, 1) = ''"'' when ''`'' then substr(w.r, w.l, 1) = ''`''
      when '''''''' then substr(w.r, w.l, 1) = '''''''' when ''['' then substr(w.r, w.l, 1) = '']''
      else substr(w.r, 1, w.l) = w.trigger_name end,
    upper(ltrim(substr(w.r, w.l + 1), '' '' || char(9, 10, 13)))
  from w),
  e(table_name, trigger_name, definition, ok, timing, r) as (
  select k.table_name, k.trigger_name, k.definition, k.ok,
    case when k.r like ''BEFORE%'' then ''BEFORE'' when k.r like ''AFTER%'' then ''AFTER''
      when k.r like ''INSTEAD%'' then ''INSTEAD OF''
      when k.r like ''INSERT%'' or k.r like ''UPDATE%'' or k.r like ''DELETE%'' then ''BEFORE'' end,
    case when k.r like ''BEFORE%'' then ltrim(substr(k.r, 7), '' '' || char(9, 10, 13))
      when k.r like ''AFTER%'' then ltrim(substr(k.r, 6), '' '' || char(9, 10, 13))
      when k.r like ''INSTEAD%'' then ltrim(substr(ltrim(substr(k.r, 8), '' '' || char(9, 10, 13)), 3), '' '' || char(9, 10, 13))
      else k.r end
  from k)
select e.table_name, e.trigger_name,
  cast(case when e.ok then e.timing end as varchar(10)) as action_timing,
  cast(case when e.ok and e.timing is not null then
    case when e.r like ''INSERT%'' then ''INSERT'' when e.r like ''UPDATE%'' then ''UPDATE''
      when e.r like ''DELETE%'' then ''DELETE'' end end as varchar(40)) as event_manipulation,
  cast(''ROW'' as varchar(10)) as action_orientation,
  e.definition
from e
order by e.trigger_name');
-- SQLite keeps no catalogue of check constraints: the table's own definition is read character by character,
-- past quoted text, and each CHECK at the column-list level gives its clause; an unnamed check is known by
-- its clause, as SQLite itself names it.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('SQLITE', 'CKT', 'RS', NULL, NULL, 'table_name', 'constraint_name', NULL, NULL, NULL, NULL,
'with recursive
  src(n, t) as (select m.name, m.sql from sqlite_master m where m.type = ''table'' and m.name = :table_name),
  c(i, x, d, q, code, kw) as (
    select 0, '''', 0, '''', 0, '''' from src
    union all
    select c.i + 1, substr(src.t, c.i + 1, 1),
      case when c.q <> '''' then c.d when substr(src.t, c.i + 1, 1) = ''('' then c.d + 1
        when substr(src.t, c.i + 1, 1) = '')'' then c.d - 1 else c.d end,
      case when c.q <> '''' then case when substr(src.t, c.i + 1, 1) = case c.q when ''['' then '']'' else c.q end
          then '''' else c.q end
        when substr(src.t, c.i + 1, 1) in ('''''''', ''"'', ''`'', ''['') then substr(src.t, c.i + 1, 1) else '''' end,
      c.q = '''' and substr(src.t, c.i + 1, 1) not in ('''''''', ''"'', ''`'', ''[''),
      case when c.q = '''' and not substr(src.t, c.i, 1) glob ''[A-Za-z0-9_$]'' then
        case when upper(substr(src.t, c.i + 1, 5)) = ''CHECK'' and not substr(src.t, c.i + 6, 1) glob ''[A-Za-z0-9_$]''
          then ''CHECK''
        when upper(substr(src.t, c.i + 1, 10)) = ''CONSTRAINT'' and not substr(src.t, c.i + 11, 1) glob ''[A-Za-z0-9_$]''
          then ''CONSTRAINT'' else '''' end else '''' end
    from c, src where c.i < length(src.t)),
  s(i, cj, ck, cjk, p, e) as (
    select 0, null, null, null, null, null from src
    union all
    select c.i,
      case when c.code and c.x in ('','', ''('', '')'') and c.d = 1 then null
        when c.code and c.d = 1 and c.kw = ''CONSTRAINT'' then c.i else s.cj end,
      case when (s.ck is null or s.e is not null) and c.code and c.d = 1 and c.kw = ''CHECK'' then c.i
        when s.e is not null then null else s.ck end,
      case when s.ck is null or s.e is not null then s.cj else s.cjk end,
      case when s.e is not null then null when s.ck is not null and s.p is null and c.code and c.x = ''('' and c.d = 2
        then c.i else s.p end,
      case when s.e is null and s.p is not null and c.code and c.x = '')'' and c.d = 1 then c.i end
    from s join c on c.i = s.i + 1),
  r(i, table_name, name, check_clause) as (
    select s.i, src.n, trim(substr(src.t, s.cjk + 10, s.ck - s.cjk - 10)), trim(substr(src.t, s.p + 1, s.e - s.p - 1))
    from s, src where s.e is not null)
select r.table_name,
  case when r.name glob ''"*"'' then replace(substr(r.name, 2, length(r.name) - 2), ''""'', ''"'')
    when r.name glob ''`*`'' then replace(substr(r.name, 2, length(r.name) - 2), ''``'', ''`'')
    when r.name glob ''[[]*]'' then substr(r.name, 2, length(r.name) - 2)
    when r.name <> '''' and r.name not glob ''*[^A-Za-z0-9_$]*'' then r.name else r.check_clause end as constraint_name,
  r.check_clause
from r
order by r.i');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('SQLITE', 'INDEX', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select 1 as status, l.origin, l.partial
from sqlite_master m join pragma_index_list(m.name) l
where m.type = ''table'' and m.name = :table_name and l.name = :object_name');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('SQLITE', 'COLUMN', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select c.name as column_name, case c.hidden when 2 then ''VIRTUAL'' when 3 then ''STORED'' end as generated
from sqlite_master m join pragma_table_xinfo(m.name) c
where m.type = ''table'' and m.name = :table_name and c.hidden <> 1
order by c.cid');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('SQLITE', 'TABLE', 'IDENTYPE', NULL, NULL, NULL, 'table_name', NULL, NULL, NULL, NULL,
'select m.name as table_name, c.name as column_name, 1 as identity_type
from sqlite_master m join pragma_table_info(m.name) c
where m.type = ''table'' and m.name = :table_name and c.pk = 1 and upper(c.type) = ''INTEGER''
  and (select count(*) from pragma_table_info(m.name) k where k.pk > 0) = 1');
-- The columns of every table of a schema at once, each row with its table's name: a table list completes the
-- columns of all its tables with these queries instead of a query per table. Each selects what the query of one
-- table's columns (kinds COLDFLT, COLUMN and TABLE) selects, in the same columns after the table's.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'SCHCOL', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select cast(n.nspname as varchar(128)) as table_schem, cast(t.relname as varchar(128)) as table_name,
  cast(a.attname as varchar(128)) as column_name,
  cast(case when ty.typtype in (''d'', ''e'', ''c'', ''r'', ''m'') then pg_catalog.format_type(a.atttypid, a.atttypmod) end as varchar(256)) as custom_type_name,
  cast(case when a.attcollation <> ty.typcollation then co.collname end as varchar(128)) as collation_name,
  cast(case a.attgenerated when ''s'' then ''STORED'' end as varchar(10)) as generated
from pg_catalog.pg_attribute a
  join pg_catalog.pg_class t on t.oid = a.attrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  join pg_catalog.pg_type ty on ty.oid = a.atttypid
  left join pg_catalog.pg_collation co on co.oid = a.attcollation
where a.attnum > 0 and not a.attisdropped and n.nspname = coalesce(:table_schem, current_schema())
  and t.relkind in (''r'', ''p'', ''v'', ''m'', ''f'')
order by t.relname, a.attnum');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'SCHCOL', 'IDENTYPE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select cast(current_database() as varchar(128)) as table_cat, cast(n.nspname as varchar(128)) as table_schem,
  cast(t.relname as varchar(128)) as table_name, cast(a.attname as varchar(128)) as column_name,
  case a.attidentity when ''a'' then 3 when ''d'' then 2 else 4 end as identity_type
from pg_catalog.pg_attribute a
  join pg_catalog.pg_class t on t.oid = a.attrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  left join pg_catalog.pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum
where a.attnum > 0 and not a.attisdropped and n.nspname = coalesce(:table_schem, current_schema())
  and t.relkind in (''r'', ''p'', ''v'', ''m'', ''f'')
  and (a.attidentity in (''a'', ''d'') or pg_catalog.pg_get_expr(d.adbin, d.adrelid) like ''nextval(%'')
order by t.relname, a.attnum');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'SCHCOL', 'RS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select c.table_schema as table_cat, c.table_name, c.column_name, c.column_default as column_def
from information_schema.columns c
where c.table_schema = coalesce(:table_cat, database())
order by c.table_name, c.ordinal_position');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'SCHCOL', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select c.table_schema as table_cat, c.table_name, c.column_name, c.column_type,
  c.character_set_name as character_set, c.collation_name, c.extra, c.column_comment
from information_schema.columns c
where c.table_schema = coalesce(:table_cat, database())
order by c.table_name, c.ordinal_position');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'SCHCOL', 'IDENTYPE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select c.table_schema as table_cat, c.table_name, c.column_name, 1 as identity_type
from information_schema.columns c
where c.table_schema = coalesce(:table_cat, database()) and c.extra like ''%auto_increment%''
order by c.table_name, c.ordinal_position');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('SQLITE', 'SCHCOL', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select m.name as table_name, c.name as column_name,
  case c.hidden when 2 then ''VIRTUAL'' when 3 then ''STORED'' end as generated
from sqlite_master m join pragma_table_xinfo(m.name) c
where m.type = ''table'' and c.hidden <> 1
order by m.name, c.cid');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('SQLITE', 'SCHCOL', 'IDENTYPE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select m.name as table_name, c.name as column_name, 1 as identity_type
from sqlite_master m join pragma_table_info(m.name) c
where m.type = ''table'' and c.pk = 1 and upper(c.type) = ''INTEGER''
  and (select count(*) from pragma_table_info(m.name) k where k.pk > 0) = 1
order by m.name');
-- The index columns of all the tables of a schema, in the columns and codes of SQLStatistics (every index, the
-- quick statistics): a table list reads them with this one query instead of a call per table.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'IDXCOL', 'RS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select cast(current_database() as varchar(128)) as table_cat, cast(n.nspname as varchar(128)) as table_schem,
  cast(t.relname as varchar(128)) as table_name, cast(case when x.indisunique then 0 else 1 end as smallint) as non_unique,
  cast(n.nspname as varchar(128)) as index_qualifier, cast(i.relname as varchar(128)) as index_name,
  cast(case when x.indisclustered then 1 when a.amname = ''hash'' then 2 else 3 end as smallint) as type,
  cast(k.n as smallint) as ordinal_position,
  cast(case when k.attnum = 0 then pg_catalog.pg_get_indexdef(x.indexrelid, cast(k.n as integer), true)
    else c.attname end as varchar(128)) as column_name,
  cast(case when x.indoption[k.n - 1] & 1 = 1 then ''D'' else ''A'' end as char(1)) as asc_or_desc,
  cast(null as integer) as cardinality, cast(null as integer) as pages, cast(null as varchar(128)) as filter_condition
from pg_catalog.pg_index x
  join pg_catalog.pg_class t on t.oid = x.indrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  join pg_catalog.pg_class i on i.oid = x.indexrelid
  join pg_catalog.pg_am a on a.oid = i.relam
  cross join lateral unnest(cast(x.indkey as smallint[])) with ordinality as k(attnum, n)
  left join pg_catalog.pg_attribute c on c.attrelid = t.oid and c.attnum = k.attnum
where n.nspname = coalesce(:table_schem, current_schema())
order by t.relname, x.indisunique desc, i.relname, k.n');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'IDXCOL', 'RS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select s.table_schema as table_cat, cast(null as char(1)) as table_schem, s.table_name,
  cast(s.non_unique as signed) as non_unique, cast(null as char(1)) as index_qualifier, s.index_name,
  3 as type, cast(s.seq_in_index as signed) as ordinal_position, s.column_name, s.collation as asc_or_desc,
  s.cardinality, cast(null as signed) as pages, cast(null as char(1)) as filter_condition
from information_schema.statistics s
where s.table_schema = coalesce(:table_cat, database())
order by s.table_name, s.non_unique, s.index_name, s.seq_in_index');
-- The additional information of every primary key (PKCOL), foreign key (FKCOL) and index (IDXCOL) of a schema at
-- once, each row with its table's and object's names: a table list completes its keys and indexes with these
-- queries instead of a query per key or index. Each selects what the query of one object (kinds PK, FK and INDEX)
-- selects, in the same columns after the names.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'PKCOL', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select cast(t.relname as varchar(128)) as table_name, cast(c.conname as varchar(128)) as object_name,
  1 as status, case when c.condeferrable then 1 else 0 end as deferrable,
  case when i.indisclustered then 1 else 0 end as clustered
from pg_catalog.pg_constraint c
  join pg_catalog.pg_class t on t.oid = c.conrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  left join pg_catalog.pg_index i on i.indexrelid = c.conindid
where c.contype = ''p'' and n.nspname = coalesce(:table_schem, current_schema())
order by 1, 2');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'FKCOL', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select cast(t.relname as varchar(128)) as table_name, cast(c.conname as varchar(128)) as object_name,
  case when exists (select 1 from pg_catalog.pg_trigger g where g.tgconstraint = c.oid and g.tgenabled = ''D'')
    then 0 else 1 end as status,
  case when c.convalidated then 1 else 0 end as validated,
  cast(case c.confmatchtype when ''f'' then ''FULL'' when ''p'' then ''PARTIAL'' else ''SIMPLE'' end as varchar(10)) as match_option
from pg_catalog.pg_constraint c
  join pg_catalog.pg_class t on t.oid = c.conrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
where c.contype = ''f'' and n.nspname = coalesce(:table_schem, current_schema())
order by 1, 2');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('PG', 'IDXCOL', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select cast(t.relname as varchar(128)) as table_name, cast(x.relname as varchar(128)) as object_name,
  case when i.indisvalid and i.indisready then 1 else 0 end as status,
  cast(a.amname as varchar(128)) as index_type,
  pg_catalog.pg_get_expr(i.indpred, i.indrelid, true) as filter_condition
from pg_catalog.pg_index i
  join pg_catalog.pg_class x on x.oid = i.indexrelid
  join pg_catalog.pg_class t on t.oid = i.indrelid
  join pg_catalog.pg_namespace n on n.oid = t.relnamespace
  join pg_catalog.pg_am a on a.oid = x.relam
where n.nspname = coalesce(:table_schem, current_schema())
order by 1, 2');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'PKCOL', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select s.table_name, s.index_name as object_name, 1 as status, max(s.index_type) as index_type
from information_schema.statistics s
where s.table_schema = coalesce(:table_cat, database())
group by s.table_name, s.index_name');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'FKCOL', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select r.table_name, r.constraint_name as object_name, 1 as status, r.match_option
from information_schema.referential_constraints r
where r.constraint_schema = coalesce(:table_cat, database())');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('MARIADB', 'IDXCOL', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select s.table_name, s.index_name as object_name,
  case when max(s.ignored) = ''YES'' then 0 else 1 end as status, max(s.index_type) as index_type,
  max(s.index_comment) as index_comment
from information_schema.statistics s
where s.table_schema = coalesce(:table_cat, database())
group by s.table_name, s.index_name');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('SQLITE', 'IDXCOL', 'ADDINFO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select m.name as table_name, l.name as object_name, 1 as status, l.origin, l.partial
from sqlite_master m join pragma_index_list(m.name) l
where m.type = ''table''
order by m.name, l.name');
-- SQLite's foreign keys of all the tables of the file, both ways, in the columns and order of SQLForeignKeys
-- (the driver reads every table's keys for each table it is asked for), as the driver gives them: a key
-- without a name has none, a key declared by its referenced table alone names no referenced column, and
-- every key reads as not deferrable.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, object_sql_schem_col, object_sql_parent_name_col, object_sql_name_col, object_sql_sig_col, object_sql_subtype_col, object_sql_ord_position_col, object_sql_text_col, object_sql) values ('SQLITE', 'FKCOL', 'RS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
'select cast(null as text) as pktable_cat, cast(null as text) as pktable_schem, f."table" as pktable_name,
  f."to" as pkcolumn_name,
  cast(null as text) as fktable_cat, cast(null as text) as fktable_schem, m.name as fktable_name,
  f."from" as fkcolumn_name, f.seq + 1 as key_seq,
  case upper(f.on_update) when ''CASCADE'' then 0 when ''RESTRICT'' then 1 when ''SET NULL'' then 2
    when ''SET DEFAULT'' then 4 else 3 end as update_rule,
  case upper(f.on_delete) when ''CASCADE'' then 0 when ''RESTRICT'' then 1 when ''SET NULL'' then 2
    when ''SET DEFAULT'' then 4 else 3 end as delete_rule,
  cast(null as text) as fk_name, cast(null as text) as pk_name, 7 as deferrability
from sqlite_master m join pragma_foreign_key_list(m.name) f
where m.type = ''table''
order by m.name, f.id, f.seq');

-- Templates that turn the XML of a table's foreign keys (one constraint element each, its names already written
-- as the side's identifiers, qualified by schema or else by catalog) into the statements that drop them before a
-- synchronize writes the referenced table and make them again afterwards. The restore keeps the key's update and
-- delete rules and its deferrability: a key made again without them would silently change what the database does.
-- SQLite has none: it cannot drop a table's key, and switching its checks off holds for one connection only,
-- never the one that writes.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) values ('PG', 'FK', 'DROP',
'<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:param name="stmtsep"/>
<xsl:template match="/">
  <xsl:for-each select="//constraint">
    <xsl:text>alter table </xsl:text>
    <xsl:choose>
      <xsl:when test="string(table_schem)"><xsl:value-of select="table_schem"/><xsl:text>.</xsl:text></xsl:when>
      <xsl:when test="string(table_cat)"><xsl:value-of select="table_cat"/><xsl:text>.</xsl:text></xsl:when>
    </xsl:choose>
    <xsl:value-of select="table_name"/>
    <xsl:text> drop constraint </xsl:text><xsl:value-of select="constraint_name"/>
    <xsl:value-of select="$stmtsep"/><xsl:text>&#10;</xsl:text>
  </xsl:for-each>
</xsl:template>
</xsl:stylesheet>');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) values ('PG', 'FK', 'ADD',
'<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:param name="stmtsep"/>
<xsl:template name="qualified">
  <xsl:param name="cat"/>
  <xsl:param name="schem"/>
  <xsl:param name="name"/>
  <xsl:choose>
    <xsl:when test="string($schem)"><xsl:value-of select="$schem"/><xsl:text>.</xsl:text></xsl:when>
    <xsl:when test="string($cat)"><xsl:value-of select="$cat"/><xsl:text>.</xsl:text></xsl:when>
  </xsl:choose>
  <xsl:value-of select="$name"/>
</xsl:template>
<xsl:template name="rule">
  <xsl:param name="on"/>
  <xsl:param name="rule"/>
  <xsl:if test="string($rule)">
    <xsl:text> on </xsl:text><xsl:value-of select="$on"/><xsl:text> </xsl:text>
    <xsl:value-of select="translate($rule, ''_'', '' '')"/>
  </xsl:if>
</xsl:template>
<xsl:template match="/">
  <xsl:for-each select="//constraint">
    <xsl:text>alter table </xsl:text>
    <xsl:call-template name="qualified">
      <xsl:with-param name="cat" select="table_cat"/><xsl:with-param name="schem" select="table_schem"/>
      <xsl:with-param name="name" select="table_name"/>
    </xsl:call-template>
    <xsl:text> add constraint </xsl:text><xsl:value-of select="constraint_name"/>
    <xsl:text> foreign key (</xsl:text>
    <xsl:for-each select="column">
      <xsl:sort select="key_seq" data-type="number"/>
      <xsl:if test="position() &gt; 1"><xsl:text>, </xsl:text></xsl:if><xsl:value-of select="col_name"/>
    </xsl:for-each>
    <xsl:text>) references </xsl:text>
    <xsl:call-template name="qualified">
      <xsl:with-param name="cat" select="ref_table_cat"/><xsl:with-param name="schem" select="ref_table_schem"/>
      <xsl:with-param name="name" select="ref_table_name"/>
    </xsl:call-template>
    <xsl:text> (</xsl:text>
    <xsl:for-each select="column">
      <xsl:sort select="key_seq" data-type="number"/>
      <xsl:if test="position() &gt; 1"><xsl:text>, </xsl:text></xsl:if><xsl:value-of select="ref_col_name"/>
    </xsl:for-each>
    <xsl:text>)</xsl:text>
    <xsl:call-template name="rule">
      <xsl:with-param name="on" select="''update''"/><xsl:with-param name="rule" select="update_rule"/>
    </xsl:call-template>
    <xsl:call-template name="rule">
      <xsl:with-param name="on" select="''delete''"/><xsl:with-param name="rule" select="delete_rule"/>
    </xsl:call-template>
    <xsl:choose>
      <xsl:when test="deferrability = ''INITIALLY_DEFERRED''"><xsl:text> deferrable initially deferred</xsl:text></xsl:when>
      <xsl:when test="deferrability = ''INITIALLY_IMMEDIATE''"><xsl:text> deferrable initially immediate</xsl:text></xsl:when>
    </xsl:choose>
    <xsl:value-of select="$stmtsep"/><xsl:text>&#10;</xsl:text>
  </xsl:for-each>
</xsl:template>
</xsl:stylesheet>');
-- MariaDB drops and makes a key again as PostgreSQL does: its tables are named by their catalog, its keys are never
-- deferrable.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, ref_dbms_cd, ref_object_type_cd, ref_sql_type_cd) values ('MARIADB', 'FK', 'DROP', 'PG', 'FK', 'DROP');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, ref_dbms_cd, ref_object_type_cd, ref_sql_type_cd) values ('MARIADB', 'FK', 'ADD', 'PG', 'FK', 'ADD');

-- Templates that move a table's identity past its largest key once a synchronize wrote rows with keys of their
-- own, from the XML of the table (its names, and its identity column marked by an identity element).
-- PostgreSQL: the column's sequence is set from the largest key; the table's name goes into a text literal with
-- its quotes doubled, the column's name as the column is named (its quotes taken off), as the function asks.
-- MariaDB: InnoDB takes a counter at or under the largest key as that key plus one.
-- SQLite has none: it moves a table's counter past every key written by itself.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) values ('PG', 'TABLE', 'RESEED',
'<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:param name="stmtsep"/>
<xsl:template name="replace">
  <xsl:param name="s"/>
  <xsl:param name="from"/>
  <xsl:param name="to"/>
  <xsl:choose>
    <xsl:when test="contains($s, $from)">
      <xsl:value-of select="substring-before($s, $from)"/><xsl:value-of select="$to"/>
      <xsl:call-template name="replace">
        <xsl:with-param name="s" select="substring-after($s, $from)"/>
        <xsl:with-param name="from" select="$from"/><xsl:with-param name="to" select="$to"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise><xsl:value-of select="$s"/></xsl:otherwise>
  </xsl:choose>
</xsl:template>
<xsl:template match="/">
  <xsl:variable name="c" select="(//column[identity]/col_name)[1]"/>
  <xsl:if test="string($c)">
    <xsl:variable name="t">
      <xsl:if test="string((//table_schem)[1])"><xsl:value-of select="(//table_schem)[1]"/><xsl:text>.</xsl:text></xsl:if>
      <xsl:value-of select="(//table_name)[1]"/>
    </xsl:variable>
    <xsl:variable name="bare">
      <xsl:choose>
        <xsl:when test="starts-with($c, ''&quot;'')">
          <xsl:call-template name="replace">
            <xsl:with-param name="s" select="substring($c, 2, string-length($c) - 2)"/>
            <xsl:with-param name="from" select="''&quot;&quot;''"/><xsl:with-param name="to" select="''&quot;''"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="$c"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:text>select setval(pg_get_serial_sequence(''</xsl:text>
    <xsl:call-template name="replace">
      <xsl:with-param name="s" select="$t"/><xsl:with-param name="from">''</xsl:with-param>
      <xsl:with-param name="to">''''</xsl:with-param>
    </xsl:call-template>
    <xsl:text>'', ''</xsl:text>
    <xsl:call-template name="replace">
      <xsl:with-param name="s" select="$bare"/><xsl:with-param name="from">''</xsl:with-param>
      <xsl:with-param name="to">''''</xsl:with-param>
    </xsl:call-template>
    <xsl:text>''), coalesce(max(</xsl:text><xsl:value-of select="$c"/><xsl:text>), 0) + 1, false) from </xsl:text>
    <xsl:value-of select="$t"/><xsl:value-of select="$stmtsep"/>
  </xsl:if>
</xsl:template>
</xsl:stylesheet>');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) values ('MARIADB', 'TABLE', 'RESEED',
'<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:param name="stmtsep"/>
<xsl:template match="/">
  <xsl:if test="string((//column[identity]/col_name)[1])">
    <xsl:text>alter table </xsl:text>
    <xsl:if test="string((//table_cat)[1])"><xsl:value-of select="(//table_cat)[1]"/><xsl:text>.</xsl:text></xsl:if>
    <xsl:value-of select="(//table_name)[1]"/><xsl:text> auto_increment = 1</xsl:text>
    <xsl:value-of select="$stmtsep"/>
  </xsl:if>
</xsl:template>
</xsl:stylesheet>');

-- Templates that make a table again from the XML of the table: its columns in their order with their types,
-- defaults and NOT NULL, and its primary key inside the statement (scriptPK 1 or 2), after it as a statement of
-- its own (4) or not at all (0); with createTable empty only the key's statement is written. The names of the
-- XML are identifiers of the side already, quoted where they need it. The table is named by its schema only when
-- the options ask for the prefix, so that the script makes the table in whichever database it runs on.
-- PostgreSQL: a column fed by its own sequence (serial) is made serial again, so that the new table gets a
-- sequence of its own; the identity column is made an identity of its kind again, of its integer type (the driver
-- names its type serial too). The XML marks one identity column per table: another is made of its integer type.
-- MariaDB makes a table as PostgreSQL does from what its XML holds besides: a column's full column type (length,
-- precision, unsigned, the values of an enum), its character set and collation, and auto_increment for its
-- identity column. Its primary key is always named PRIMARY, a name it refuses to be given; a table with an
-- auto_increment column gets its key inside the statement, as MariaDB refuses such a column without a key.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) values ('PG', 'TABLE', 'CRT',
'<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:param name="stmtsep"/>
<xsl:param name="schemprefix"/>
<xsl:param name="createTable" select="''1''"/>
<xsl:param name="scriptPK" select="2"/>
<xsl:template name="table">
  <xsl:if test="string($schemprefix) and string(table_schem)"><xsl:value-of select="table_schem"/><xsl:text>.</xsl:text></xsl:if>
  <xsl:value-of select="table_name"/>
</xsl:template>
<xsl:template name="pk">
  <xsl:if test="string(primary_key/pk_name) and primary_key/pk_name != ''`PRIMARY`''">
    <xsl:text>constraint </xsl:text><xsl:value-of select="primary_key/pk_name"/><xsl:text> </xsl:text>
  </xsl:if>
  <xsl:text>primary key (</xsl:text>
  <xsl:for-each select="primary_key/columns/column">
    <xsl:sort select="pk_seq" data-type="number"/>
    <xsl:if test="position() &gt; 1"><xsl:text>, </xsl:text></xsl:if><xsl:value-of select="col_name"/>
  </xsl:for-each>
  <xsl:text>)</xsl:text>
</xsl:template>
<xsl:template match="/">
  <xsl:for-each select="//table">
    <xsl:variable name="haspk" select="boolean(primary_key/columns/column) and $scriptPK != 0"/>
    <xsl:variable name="auto" select="boolean(columns/column[string(column_type) and identity/identity_type = 1])"/>
    <xsl:variable name="inside" select="$haspk and string($createTable) and ($scriptPK = 1 or $scriptPK = 2 or $auto)"/>
    <xsl:if test="string($createTable)">
      <xsl:text>create table </xsl:text><xsl:call-template name="table"/><xsl:text> (</xsl:text>
      <xsl:for-each select="columns/column">
        <xsl:sort select="id" data-type="number"/>
        <xsl:variable name="serialtype" select="data_type = ''serial'' or data_type = ''bigserial'' or data_type = ''smallserial''"/>
        <xsl:variable name="ident" select="identity/identity_type = 2 or identity/identity_type = 3"/>
        <xsl:variable name="serial" select="not($ident) and (identity/identity_type = 4 or starts-with(default, ''nextval(''))"/>
        <xsl:if test="position() &gt; 1"><xsl:text>,</xsl:text></xsl:if>
        <xsl:text>&#10;  </xsl:text><xsl:value-of select="col_name"/><xsl:text> </xsl:text>
        <xsl:choose>
          <xsl:when test="string(column_type)"><xsl:value-of select="column_type"/></xsl:when>
          <xsl:when test="$serialtype and not($serial)">
            <xsl:choose>
              <xsl:when test="data_type = ''bigserial''"><xsl:text>int8</xsl:text></xsl:when>
              <xsl:when test="data_type = ''smallserial''"><xsl:text>int2</xsl:text></xsl:when>
              <xsl:otherwise><xsl:text>int4</xsl:text></xsl:otherwise>
            </xsl:choose>
          </xsl:when>
          <xsl:when test="$serial and not($serialtype) and data_type = ''int8''"><xsl:text>bigserial</xsl:text></xsl:when>
          <xsl:when test="$serial and not($serialtype) and data_type = ''int2''"><xsl:text>smallserial</xsl:text></xsl:when>
          <xsl:when test="$serial and not($serialtype)"><xsl:text>serial</xsl:text></xsl:when>
          <xsl:otherwise><xsl:value-of select="data_type"/></xsl:otherwise>
        </xsl:choose>
        <xsl:if test="string(character_set)">
          <xsl:text> character set </xsl:text><xsl:value-of select="character_set"/>
        </xsl:if>
        <xsl:if test="string(collation_name)">
          <xsl:text> collate </xsl:text><xsl:value-of select="collation_name"/>
        </xsl:if>
        <xsl:if test="string(default) and not($serial)">
          <xsl:text> default </xsl:text><xsl:value-of select="default"/>
        </xsl:if>
        <xsl:if test="nullable = 0"><xsl:text> not null</xsl:text></xsl:if>
        <xsl:choose>
          <xsl:when test="identity/identity_type = 1"><xsl:text> auto_increment</xsl:text></xsl:when>
          <xsl:when test="identity/identity_type = 3"><xsl:text> generated always as identity</xsl:text></xsl:when>
          <xsl:when test="identity/identity_type = 2"><xsl:text> generated by default as identity</xsl:text></xsl:when>
        </xsl:choose>
      </xsl:for-each>
      <xsl:if test="$inside">
        <xsl:text>,&#10;  </xsl:text><xsl:call-template name="pk"/>
      </xsl:if>
      <xsl:text>&#10;)</xsl:text><xsl:value-of select="$stmtsep"/><xsl:text>&#10;</xsl:text>
    </xsl:if>
    <xsl:if test="$haspk and not($inside)">
      <xsl:text>alter table </xsl:text><xsl:call-template name="table"/><xsl:text> add </xsl:text>
      <xsl:call-template name="pk"/><xsl:value-of select="$stmtsep"/><xsl:text>&#10;</xsl:text>
    </xsl:if>
  </xsl:for-each>
</xsl:template>
</xsl:stylesheet>');
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, ref_dbms_cd, ref_object_type_cd, ref_sql_type_cd) values ('MARIADB', 'TABLE', 'CRT', 'PG', 'TABLE', 'CRT');
-- SQLite: a column is made of its declared type, a decimal with the precision its driver tells (the driver drops
-- it from the type's name); a column without a default reads as default NULL and gets none, and the driver gives
-- a text default without its outer quotes (the quotes inside still doubled): one that is no number, no keyword
-- value and no expression is quoted again. SQLite cannot add a primary key to a table that exists: the key is always
-- made inside the statement.
insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) values ('SQLITE', 'TABLE', 'CRT',
'<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:param name="stmtsep"/>
<xsl:param name="createTable" select="''1''"/>
<xsl:param name="scriptPK" select="2"/>
<xsl:template name="default">
  <xsl:variable name="d" select="string(default)"/>
  <xsl:variable name="u" select="translate($d, ''abcdefghijklmnopqrstuvwxyz'', ''ABCDEFGHIJKLMNOPQRSTUVWXYZ'')"/>
  <xsl:choose>
    <xsl:when test="string(number($d)) != ''NaN'' or starts-with($d, &quot;''&quot;) or starts-with($d, ''('')
                    or $u = ''CURRENT_TIME'' or $u = ''CURRENT_DATE'' or $u = ''CURRENT_TIMESTAMP''
                    or $u = ''TRUE'' or $u = ''FALSE''"><xsl:value-of select="$d"/></xsl:when>
    <xsl:otherwise>
      <xsl:text>''</xsl:text><xsl:value-of select="$d"/><xsl:text>''</xsl:text>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>
<xsl:template match="/">
  <xsl:if test="string($createTable)">
    <xsl:for-each select="//table">
      <xsl:text>create table </xsl:text><xsl:value-of select="table_name"/><xsl:text> (</xsl:text>
      <xsl:for-each select="columns/column">
        <xsl:sort select="id" data-type="number"/>
        <xsl:if test="position() &gt; 1"><xsl:text>,</xsl:text></xsl:if>
        <xsl:text>&#10;  </xsl:text><xsl:value-of select="col_name"/><xsl:text> </xsl:text><xsl:value-of select="data_type"/>
        <xsl:variable name="t" select="translate(data_type, ''NUMERICDAL'', ''numericdal'')"/>
        <xsl:if test="($t = ''numeric'' or $t = ''decimal'') and string(number(size)) != ''NaN''">
          <xsl:text>(</xsl:text><xsl:value-of select="size"/><xsl:text>)</xsl:text>
        </xsl:if>
        <xsl:if test="nullable = 0"><xsl:text> not null</xsl:text></xsl:if>
        <xsl:if test="string(default) and default != ''NULL''">
          <xsl:text> default </xsl:text><xsl:call-template name="default"/>
        </xsl:if>
      </xsl:for-each>
      <xsl:if test="primary_key/columns/column and $scriptPK != 0">
        <xsl:text>,&#10;  primary key (</xsl:text>
        <xsl:for-each select="primary_key/columns/column">
          <xsl:sort select="pk_seq" data-type="number"/>
          <xsl:if test="position() &gt; 1"><xsl:text>, </xsl:text></xsl:if><xsl:value-of select="col_name"/>
        </xsl:for-each>
        <xsl:text>)</xsl:text>
      </xsl:if>
      <xsl:text>&#10;)</xsl:text><xsl:value-of select="$stmtsep"/><xsl:text>&#10;</xsl:text>
    </xsl:for-each>
  </xsl:if>
</xsl:template>
</xsl:stylesheet>');
