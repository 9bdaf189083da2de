#!/usr/bin/env python3
"""Writes the repository's schema scripts for every product that hosts one.

The tables are described once here; each product's create, drop and companion
scripts under Sql/<folder>/ are generated from that description, so the three
catalogues cannot drift apart. Run it after changing a table and commit the
scripts it writes:

    python3 scripts/repository_schema.py

The lookup rows live in Sql/Shared/ and are written by hand: they run unchanged
on every product.
"""
import os
import sys

LEVEL = 145

# Column kinds -> the type each product stores them as. Timestamps keep
# fractions of a second; long text has no length limit.
TYPES = {
    "sqlite": {"int": "INTEGER", "small": "SMALLINT", "usmall": "SMALLINT", "dbl": "DOUBLE",
               "char": "CHAR({n})", "vc": "VARCHAR({n})", "ts": "TIMESTAMP", "text": "TEXT"},
    "pg": {"int": "integer", "small": "smallint", "usmall": "integer", "dbl": "double precision",
           "char": "char({n})", "vc": "varchar({n})", "ts": "timestamp", "text": "text"},
    "my": {"int": "int", "small": "smallint", "usmall": "smallint unsigned", "dbl": "double",
           "char": "char({n})", "vc": "varchar({n})", "ts": "datetime(6)", "text": "longtext"},
}

# The server's time of an insert, as each product writes it.
NOW_DEFAULT = {
    "sqlite": "DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))",
    "pg": "DEFAULT localtimestamp",
    "my": "DEFAULT CURRENT_TIMESTAMP(6)",
}


class Table:
    def __init__(self, name, cols, pk=(), usr=256, fks=(), unique=(), indexes=(), lookup=False,
                 nulls_match=False):
        self.name = name
        self.cols = []
        for line in cols.strip().splitlines():
            line = line.strip()
            if not line:
                continue
            cname, kind = line.split()
            n = None
            if "(" in kind:
                kind, n = kind[:-1].split("(")
                n = int(n)
            self.cols.append((cname, kind, n))
        self.cols += [("ctrl_ins_dtm", "ts", None), ("ctrl_upd_dtm", "ts", None), ("ctrl_usr_id", "vc", usr)]
        self.oid = next((c for c, k, _ in self.cols if k == "oid"), None)
        self.pk = tuple(pk) if pk else ((self.oid,) if self.oid else ())
        self.fks = fks          # (column, parent table, parent column), deletes cascade
        self.unique = unique    # tuples of columns
        # The unique key treats NULL as a value: lookups match NULL with NULL.
        self.nulls_match = nulls_match
        self.indexes = indexes  # tuples of columns
        self.lookup = lookup
        names = [c for c, _, _ in self.cols]
        for c in self.pk + tuple(x for u in unique for x in u) + tuple(x for i in indexes for x in i) + \
                tuple(f[0] for f in fks):
            assert c in names, (name, c)


def code_table(name, code, kind="char(8)", extra=""):
    """A lookup table of codes: the code under the name its users store it as,
    and a description."""
    return Table(name, f"{code} {kind}\ndescription vc(256)\n{extra}", pk=(code,), lookup=True)


def include_table(name):
    """A table that links a definition, or an included part, to a part it
    includes."""
    codes = ("dbms_cd", "object_type_cd", "sql_type_cd")
    cols = codes + tuple("include_" + c for c in codes)
    return Table(name, "\n".join(c + " char(8)" for c in cols), pk=cols, usr=128, lookup=True)


T = Table
TABLES = [
    # The level table comes first and goes first: a creation or a drop that
    # stops part way leaves repository tables without a written level, which
    # is never taken for a repository.
    T("ostrel_repository", """
        rep_type_cd char(8)
        replevel small
      """, pk=("rep_type_cd",)),

    # Lookup tables, filled by the shared scripts.
    code_table("ostrel_cmp_type", "cmp_type_cd"),
    T("ostrel_dbms", """
        dbms_cd char(8)
        description vc(30)
        base_dbms_cd char(8)
        script_primary_key_mask usmall
        script_alternate_key_mask usmall
        script_foreign_key_mask usmall
        script_table_check_mask usmall
        script_column_check_mask usmall
        script_table_drop_mask usmall
      """, pk=("dbms_cd",), usr=128, lookup=True),
    code_table("ostrel_image", "image_id", "vc(30)"),
    code_table("ostrel_inline", "inline_cd"),
    code_table("ostrel_object_type", "object_type_cd"),
    code_table("ostrel_sql_type", "sql_type_cd"),
    T("ostrel_dbms_object_type", """
        dbms_cd char(8)
        object_type_cd char(8)
        object_label vc(60)
        cmprsn_description vc(60)
        image_id vc(30)
        image_id_small vc(30)
      """, pk=("dbms_cd", "object_type_cd"), usr=128, lookup=True),
    T("ostrel_dbms_include", """
        dbms_cd char(8)
        object_type_cd char(8)
        sql_type_cd char(8)
        object_script text
      """, pk=("dbms_cd", "object_type_cd", "sql_type_cd"), usr=128, lookup=True),
    include_table("ostrel_dbms_include_include"),
    T("ostrel_dbms_column", """
        dbms_cd char(8)
        object_type_cd char(8)
        sql_type_cd char(8)
        column_name vc(128)
        script_ind small
        identifier_ind small
        part_ind small
      """, pk=("dbms_cd", "object_type_cd", "sql_type_cd", "column_name"), usr=128, lookup=True),
    T("ostrel_dbms_column_code", """
        dbms_cd char(8)
        object_type_cd char(8)
        sql_type_cd char(8)
        column_name vc(128)
        code vc(30)
        description vc(60)
        image_id vc(30)
        image_id_small vc(30)
      """, pk=("dbms_cd", "object_type_cd", "sql_type_cd", "column_name", "code"), usr=128, lookup=True),
    T("ostrel_dbms_sql_key", """
        dbms_cd char(8)
        object_type_cd char(8)
        sql_type_cd char(8)
        key_col vc(128)
      """, pk=("dbms_cd", "object_type_cd", "sql_type_cd", "key_col"), usr=128, lookup=True),
    code_table("ostrel_existing_rows", "existing_rows_cd"),
    code_table("ostrel_inline_update_mask", "inline_upd_mask_cd"),
    code_table("ostrel_node_type", "node_type_cd"),
    code_table("ostrel_keep_cmp_object", "keep_cmp_obj_cd"),
    code_table("ostrel_order_by_clause", "order_by_clause_cd"),
    code_table("ostrel_parse_type", "parse_type_cd"),
    code_table("ostrel_rep_type", "rep_type_cd"),
    code_table("ostrel_replevel", "replevel", "small"),
    T("ostrel_replevel_xref", """
        app_replevel small
        replevel small
      """, pk=("app_replevel", "replevel"), lookup=True),
    code_table("ostrel_rs_type", "rs_type_cd", extra="object_pattern_ind small"),
    code_table("ostrel_script_type", "script_type_cd"),
    code_table("ostrel_syncid", "sync_cd"),
    code_table("ostrel_toolbar", "toolbar_cd", extra="sort_seq small"),
    T("ostrel_syncid_toolbar", """
        sync_cd char(8)
        toolbar_cd char(8)
      """, pk=("sync_cd", "toolbar_cd"), lookup=True),
    code_table("ostrel_upd_wcl_key", "upd_wcl_key_cd"),
    code_table("ostrel_view", "view_cd"),
    code_table("ostrel_schedule_interval", "sched_interval_cd"),
    code_table("ostrel_schedule_type", "sched_type_cd"),
    code_table("ostrel_task_type", "task_type_cd"),
    T("ostrel_syncid_task_type", """
        sync_cd char(8)
        task_type_cd char(8)
      """, pk=("sync_cd", "task_type_cd"), lookup=True),
    code_table("ostrel_weekday", "weekday_cd"),
    code_table("ostrel_log_type", "log_type_cd"),
    code_table("ostrel_log_item_type", "log_item_type_cd"),
    code_table("ostrel_msg_type", "msg_type_cd"),
    code_table("ostrel_run_status", "run_status_cd"),
    code_table("ostrel_update_pass", "upd_pass_cd"),
    code_table("ostrel_foreign_key_constraint", "fk_constraint_cd"),
    code_table("ostrel_comment_style", "comment_style_cd"),
    code_table("ostrel_date_time_literal", "dtmliteral_cd"),
    code_table("ostrel_encoding", "encoding_cd"),
    code_table("ostrel_end_of_line", "endl_cd"),
    code_table("ostrel_identifier_case", "identcase_cd"),
    code_table("ostrel_nill_is_null", "nillisnull_cd"),
    code_table("ostrel_quote_identifier", "quoteident_cd"),
    code_table("ostrel_rtrim_space", "rtrimspace_cd"),
    code_table("ostrel_statement_separator", "stmtsep_cd"),
    code_table("ostrel_zero_is_null", "zeroisnull_cd"),
    code_table("ostrel_identity_column", "identitycol_cd"),
    T("ostrel_dbms_object", """
        dbms_cd char(8)
        object_type_cd char(8)
        sql_type_cd char(8)
        ref_dbms_cd char(8)
        ref_object_type_cd char(8)
        ref_sql_type_cd char(8)
        object_sql text
        object_script text
        object_sql_cat_col vc(128)
        object_sql_schem_col vc(128)
        object_sql_parent_name_col vc(128)
        object_sql_name_col vc(128)
        object_sql_sig_col vc(128)
        object_sql_subtype_col vc(128)
        object_sql_ord_position_col vc(128)
        object_sql_text_col vc(128)
        side_effect_desc vc(80)
      """, indexes=(("dbms_cd", "object_type_cd", "sql_type_cd"),), usr=128, lookup=True),
    include_table("ostrel_dbms_object_include"),
    code_table("ostrel_insert_nulls", "insertnulls_cd"),
    code_table("ostrel_decimals_math", "decimals_math_cd"),
    code_table("ostrel_main_view", "main_view_cd"),
    code_table("ostrel_right_trim", "rtrim_cd"),

    # The repository's users.
    T("ostrel_user", """
        usr_oid oid
        logid vc(256)
      """, unique=(("logid",),)),

    # Comparison definitions, result sets and data sources.
    T("ostrel_data_source", """
        ds_oid oid
        dbms_name vc(256)
        server_name vc(256)
        cluster_id vc(256)
        database_name vc(520)
        logid vc(256)
        owner_oid int
        root_rs_oid int
        readonly_ind small
      """, unique=(("dbms_name", "server_name", "cluster_id", "database_name", "logid", "owner_oid"),),
      nulls_match=True),
    T("ostrel_comparison", """
        cmprsn_oid oid
        inline_cd char(8)
        buffers small
        buffers_inherit small
        buffer_size int
        buffer_size_inherit small
        keep_row_limit_dif int
        keep_row_limit_dif_inherit small
        keep_row_limit_same int
        keep_row_limit_same_inherit small
        ts_prec_decimals small
        ts_prec_decimals_inherit small
        ts_prec_decimals_math_cd char(8)
      """),
    T("ostrel_comparison_cmp_type", """
        cmp_type_cd char(8)
        cmprsn_oid int
        shared_settings_ind small
        many_new_1_ind small
        many_new_2_ind small
        many_dif_ind small
        many_same_ind small
        sort_rs_oid int
      """, pk=("cmp_type_cd", "cmprsn_oid")),
    T("ostrel_comparison_sort", """
        cmp_type_cd char(8)
        cmprsn_oid int
        rs_oid int
        column_name vc(256)
        sort_order small
        ascending_ind small
      """, pk=("cmp_type_cd", "cmprsn_oid", "rs_oid", "column_name")),
    T("ostrel_cmp_tree_attr", """
        node_no int
        keep_cmp_obj_cd char(8)
        max_thread_count small
        row_filter_mask char(8)
        row_filter_mask_sync char(8)
      """, pk=("node_no",)),
    T("ostrel_resultset", """
        rs_oid oid
        rs_type_cd char(8)
        script_oid int
        script_upd_ind small
      """),
    T("ostrel_resultset_xref", """
        rs_oid int
        rs_oid_other int
        cmprsn_oid int
        upd_ind small
        upd_wcl_key_cd char(8)
        commit_interval int
        commit_interval_inherit small
        error_limit int
        error_limit_inherit small
        order_by_clause_cd char(8)
        keep_row_limit_new int
        keep_row_limit_new_inherit small
        sync_item_delete_ind small
        sync_item_insert_ind small
        sync_item_update_ind small
        sync_item_existing_rows_cd char(8)
        sync_item_existing_rows_inhrt small
        sync_item_fk_constraint_cd char(8)
        sync_item_fk_constraint_inhrt small
        sync_item_identitycol_cd char(8)
        sync_item_identitycol_inherit small
        sync_item_pre_script_oid int
        sync_item_post_script_oid int
        inline_upd_mask_cd char(8)
        inline_upd_mask_inherit small
        gen_max_row_per_insert int
        gen_max_row_per_insert_inherit small
        max_write_thread_count small
        max_write_thread_count_inherit small
        sql_char_rtrim_cd char(8)
        upd_sql_char_rtrim_cd char(8)
        order_by_clause_text text
      """, pk=("rs_oid", "rs_oid_other"), indexes=(("cmprsn_oid",),)),
    T("ostrel_column", """
        cmp_type_cd char(8)
        rs_oid int
        column_name vc(256)
        ext vc(20)
      """, pk=("cmp_type_cd", "rs_oid", "column_name")),
    T("ostrel_column_cmp", """
        cmp_type_cd char(8)
        rs_oid int
        column_name vc(256)
        rs_oid_other int
        column_name_other vc(256)
        parse_type_cd char(8)
        cmp_ind small
        key_seq small
        select_ind small
        visible_ind small
        upd_ind small
        upd_rtrim_ind small
        upd_nill_is_null_ind small
        upd_zero_is_null_ind small
        ltrim_ind small
        rtrim_ind small
        case_sensitive_ind small
        nill_is_null_ind small
        zero_is_null_ind small
        tolerance dbl
        count_unique_dif_ind small
        display_width dbl
        initial_value vc(256)
        stamp_ind small
      """, pk=("cmp_type_cd", "rs_oid", "column_name", "rs_oid_other")),
    T("ostrel_generate_sync_script", """
        rs_oid int
        rs_oid_other int
        gen_delete_ind small
        gen_insert_ind small
        gen_update_ind small
        rows_per_insert_stmt int
        encoding_cd char(8)
        endl_cd char(8)
        one_line_per_stmt_ind small
        stmtsep_cd char(8)
        comment_style_cd char(8)
        dtmliteral_cd char(8)
        rtrim_insig_zero_ind small
        rtrimspace_cd char(8)
        nillisnull_cd char(8)
        zeroisnull_cd char(8)
        insertnulls_cd char(8)
        schem_prefix_ind small
        quoteident_cd char(8)
        identcase_cd char(8)
        fk_constraint_cd char(8)
        upd_wcl_key_cd char(8)
        tran_ind small
        commit_interval int
        keep_work_file_ind small
        work_folder_path vc(520)
        output_file_path vc(520)
      """, pk=("rs_oid", "rs_oid_other")),
    T("ostrel_query", """
        rs_oid int
        ds_oid int
        usr_oid int
        query_name vc(120)
        query_text text
      """, pk=("rs_oid",)),
    T("ostrel_script", """
        script_oid oid
        script_name vc(256)
        ds_oid int
        rs_oid int
        script_type_cd char(8)
        stmtsep_cd char(8)
        script_text text
      """),
    T("ostrel_where_clause", """
        wcl_oid oid
        rs_oid int
        clause_name vc(120)
        clause_text text
      """, unique=(("rs_oid", "clause_name"),)),
    T("ostrel_table", """
        rs_oid int
        ident_column_name vc(256)
        ident_seq_schem vc(256)
        ident_seq_name vc(256)
      """, pk=("rs_oid",)),
    T("ostrel_object", """
        rs_oid int
        ds_oid int
        object_cat vc(520)
        object_schem vc(256)
        object_name vc(256)
        object_sig vc(512)
        object_subtype vc(60)
        object_ignore_ind small
      """, pk=("rs_oid",)),
    T("ostrel_object_pattern", """
        rs_oid int
        ds_oid int
        object_cat vc(520)
        object_schem vc(256)
        object_name vc(256)
        new_1_rs_oid int
        new_2_rs_oid int
      """, pk=("rs_oid",)),
    T("ostrel_object_pattern_filter", """
        rs_oid int
        object_subtype vc(60)
        select_ind small
      """, pk=("rs_oid", "object_subtype")),

    # The workspace tree and its view state.
    T("ostrel_ds_cmp", """
        cmp_oid oid
        root_node_no int
        home_bookmark_no int
        sel_item_no small
        sel_node_no int
        sel_parent_node_no int
        sel_top_node_name vc(256)
      """),
    T("ostrel_ds_xref", """
        ds_oid int
        ds_oid_other int
        cmp_oid int
        shared_rs_oid int
        shared_rs_oid_other int
      """, pk=("ds_oid", "ds_oid_other")),
    T("ostrel_node", """
        node_no oid
        cmp_oid int
        node_name vc(256)
        parent_node_no int
        prev_node_no int
        node_type_cd char(8)
        expand_ind small
      """, indexes=(("cmp_oid",), ("parent_node_no",))),
    T("ostrel_node_resultset", """
        node_no int
        ds_oid int
        ds_oid_other int
        rs_oid int
        rs_oid_other int
        wcl_oid int
        wcl_oid_other int
      """, pk=("node_no", "ds_oid", "ds_oid_other")),
    T("ostrel_node_column", """
        node_no int
        sync_cd char(8)
        column_name vc(256)
        display_width dbl
        visible_ind small
      """, pk=("node_no", "sync_cd", "column_name")),
    T("ostrel_node_sort", """
        node_no int
        sync_cd char(8)
        column_name vc(256)
        sort_order small
        ascending_ind small
      """, pk=("node_no", "sync_cd", "column_name")),
    T("ostrel_node_toolbar", """
        node_no int
        sync_cd char(8)
        toolbar_cd char(8)
      """, pk=("node_no", "sync_cd", "toolbar_cd")),
    T("ostrel_virtual_node_toolbar", """
        parent_node_no int
        object_oid int
        object_oid_other int
        sync_cd char(8)
        toolbar_cd char(8)
      """, unique=(("parent_node_no", "object_oid", "object_oid_other", "sync_cd", "toolbar_cd"),),
      nulls_match=True, indexes=(("parent_node_no", "sync_cd"),)),
    T("ostrel_open", """
        bookmark_no int
        item_no int
        view_cd char(8)
        main_view_cd char(8)
        browser_ind small
        node_no int
        virtual_node_name vc(256)
        virtual_node_parent_no int
        retrieve_ind small
        row_filter_mask char(8)
        col_filter_mask char(4)
      """, pk=("bookmark_no", "item_no")),
    T("ostrel_open_row_filter", """
        bookmark_no int
        item_no int
        col_no_1 small
        col_no_2 small
      """, pk=("bookmark_no", "item_no", "col_no_1")),

    # Schedules, runs, run statistics and run logs.
    T("ostrel_schedule", """
        sched_oid oid
        sched_name vc(256)
        sched_type_cd char(8)
        sched_interval_cd char(8)
        interval_val small
        start_dtm ts
        end_dtm ts
        run_end_proc_name vc(256)
        run_history_trim_ind small
        run_history_max_days small
        suspend_ind small
      """),
    # A schedule's weekdays go with it.
    T("ostrel_schedule_weekday", """
        sched_oid int
        weekday_cd char(8)
      """, pk=("sched_oid", "weekday_cd"), fks=(("sched_oid", "ostrel_schedule", "sched_oid"),)),
    # A schedule's node attachments go with it too.
    T("ostrel_node_schedule", """
        node_no int
        sync_cd char(8)
        task_type_cd char(8)
        sched_oid int
      """, pk=("node_no", "sync_cd", "task_type_cd"), fks=(("sched_oid", "ostrel_schedule", "sched_oid"),),
      indexes=(("sched_oid",),)),
    T("ostrel_node_rs_schedule", """
        node_no int
        rs_oid int
        rs_oid_other int
        sync_cd char(8)
        task_type_cd char(8)
        sched_oid int
      """, pk=("node_no", "rs_oid", "rs_oid_other", "sync_cd", "task_type_cd"),
      fks=(("sched_oid", "ostrel_schedule", "sched_oid"),), indexes=(("sched_oid",),)),
    T("ostrel_run", """
        run_oid oid
        node_no int
        sync_cd char(8)
        task_type_cd char(8)
        sched_oid int
        run_status_cd char(8)
        run_start_dtm ts
        run_end_dtm ts
      """, indexes=(("sched_oid",), ("node_no",))),
    # A run's statistics and log go with the run when its history is trimmed.
    T("ostrel_comparison_run", """
        run_oid int
        cmp_type_cd char(8)
        cmprsn_oid int
        run_status_cd char(8)
        upd_pass_cd char(8)
        run_start_dtm ts
        run_end_dtm ts
        row_count_dif int
        row_count_same int
        col_count_dif int
        col_count_same int
        col_count_key int
      """, pk=("run_oid", "cmp_type_cd", "cmprsn_oid"), fks=(("run_oid", "ostrel_run", "run_oid"),)),
    T("ostrel_comparison_run_side", """
        run_oid int
        cmp_type_cd char(8)
        cmprsn_oid int
        rs_oid int
        rs_oid_other int
        row_count_new int
        row_count_side int
        row_count_del int
        row_count_ins int
        row_count_upd int
        row_count_upd_error_del int
        row_count_upd_error_ins int
        row_count_upd_error_upd int
        row_count_updates_error int
        row_count_gen_del int
        row_count_gen_ins int
        row_count_gen_upd int
        col_count_new int
        col_count_side int
        col_count_ignore int
        col_count_exclude int
        gen_output_file_del vc(520)
        gen_output_file_ins vc(520)
        gen_output_file_upd vc(520)
        gen_output_file_all vc(520)
      """, pk=("run_oid", "cmp_type_cd", "cmprsn_oid", "rs_oid", "rs_oid_other"),
      fks=(("run_oid", "ostrel_run", "run_oid"),)),
    T("ostrel_node_run", """
        run_oid int
        has_row_dif int
        has_row_same int
        item_not_compared int
        item_count int
        item_pending int
        item_canceled int
        item_error int
        item_complete int
        item_complete_ins_upd_pass int
        keep_work_file_ind small
        work_folder_path vc(520)
        output_file_path vc(520)
      """, pk=("run_oid",), fks=(("run_oid", "ostrel_run", "run_oid"),)),
    T("ostrel_node_run_side", """
        run_oid int
        rs_oid int
        rs_oid_other int
        has_row_new int
        has_row_del int
        has_row_ins int
        has_row_upd int
        has_row_upd_error_del int
        has_row_upd_error_ins int
        has_row_upd_error_upd int
        has_row_updates_error int
        has_col_new int
        has_col_ignore int
        has_col_exclude int
      """, pk=("run_oid", "rs_oid", "rs_oid_other"), fks=(("run_oid", "ostrel_run", "run_oid"),)),
    T("ostrel_run_log", """
        run_log_oid oid
        run_oid int
        log_type_cd char(8)
        log_item_type_cd char(8)
        log_text text
      """, fks=(("run_oid", "ostrel_run", "run_oid"),), indexes=(("run_oid",),)),
    T("ostrel_run_log_diag", """
        run_log_oid int
        sqlstate char(5)
        native_error int
        sql_return small
      """, pk=("run_log_oid",), fks=(("run_log_oid", "ostrel_run_log", "run_log_oid"),)),
    T("ostrel_run_log_msg", """
        run_log_oid int
        msg_type_cd char(8)
        msg_caption vc(512)
        utype int
        return_code int
      """, pk=("run_log_oid",), fks=(("run_log_oid", "ostrel_run_log", "run_log_oid"),)),
]


# Column names that a product reserves, written quoted in its scripts (the
# statement layer quotes them in the same way at run time).
RESERVED = {"sqlite": set(), "pg": set(), "my": {"sqlstate"}}
QUOTE = {"sqlite": '"{}"', "pg": '"{}"', "my": "`{}`"}


def name_sql(prod, c):
    return QUOTE[prod].format(c) if c in RESERVED[prod] else c


def col_type(prod, kind, n):
    if kind == "oid":
        return None
    return TYPES[prod][kind].format(n=n)


def digest_key(prod, t):
    """True when the table's unique key is MariaDB's digest of its values."""
    return prod == "my" and t.nulls_match and any(
        len(u) > 1 and any(c not in t.pk for c in u) for u in t.unique)


def column_sql(prod, t, c, kind, n):
    if kind == "oid":
        return {
            "sqlite": f"{c} INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT",
            "pg": f"{c} integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY",
            "my": f"{c} int NOT NULL AUTO_INCREMENT PRIMARY KEY",
        }[prod]
    s = f"{name_sql(prod, c)} {col_type(prod, kind, n)}"
    if kind == "vc" and digest_key(prod, t) and any(c in u for u in t.unique):
        # The digest tells 'h1' from 'h1 ', so the lookups by these values
        # must too: trailing blanks count here, as on the other products.
        s += " COLLATE utf8mb4_nopad_bin"
    if c in t.pk:
        s += " NOT NULL"
    if c == "ctrl_ins_dtm":
        s += " " + NOW_DEFAULT[prod]
    return s


def unique_sql(prod, t, cols):
    nullable = [c for c in cols if c not in t.pk]
    if len(cols) == 1 or not nullable or not t.nulls_match:
        return [f"  UNIQUE ({', '.join(cols)})"], []
    # Lookups match NULL with NULL (a missing server or login is the same
    # missing one), so the key must hold for NULLs too.
    if prod == "pg":
        return [f"  UNIQUE NULLS NOT DISTINCT ({', '.join(cols)})"], []
    if prod == "sqlite":
        kinds = {c: k for c, k, _ in t.cols}
        parts = [f"ifnull({c}, -1)" if kinds[c] in ("int", "small") else f"ifnull({c}, '')" for c in cols]
        return [], [f"CREATE UNIQUE INDEX ux_{t.name} ON {t.name} ({', '.join(parts)});"]
    # MariaDB keeps NULLs distinct in every unique key and has no keys on
    # expressions: the key is a hidden column that holds a digest of the
    # values as a JSON array, where NULL is null and text is quoted, so that
    # equal values (missing ones included) give equal digests.
    # A CHAR column may appear in a stored expression only with its padding
    # taken off (its value would otherwise depend on the SQL mode); CHAR
    # values compare without it anyway.
    kinds = {c: k for c, k, _ in t.cols}
    parts = [f"rtrim({c})" if kinds[c] == "char" else c for c in cols]
    return [f"  ident_key char(64) AS (sha2(json_array({', '.join(parts)}), 256)) PERSISTENT INVISIBLE",
            "  UNIQUE (ident_key)"], []


def create_table(prod, t):
    lines = [column_sql(prod, t, c, k, n) for c, k, n in t.cols]
    lines = ["  " + l for l in lines]
    after = []
    if t.pk and not t.oid:
        lines.append(f"  PRIMARY KEY ({', '.join(t.pk)})")
    for u in t.unique:
        inline, extra = unique_sql(prod, t, u)
        lines += inline
        after += extra
    for c, parent, pc in t.fks:
        lines.append(f"  FOREIGN KEY ({c}) REFERENCES {parent} ({pc}) ON DELETE CASCADE")
    tail = ")"
    if prod == "my":
        # Keys compare case-sensitively here as on the other products.
        tail = ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin"
    out = [f"CREATE TABLE {t.name} (", ",\n".join(lines), tail + ";"]
    for cols in t.indexes:
        out.append(f"CREATE INDEX ix_{t.name}_{'_'.join(cols)} ON {t.name} ({', '.join(cols)});")
    out += after
    return "\n".join(out)


HEADER = """-- {what} of the Tallymatch repository (level {level}) on {product}.
-- Generated by scripts/repository_schema.py from its table list: change the
-- list there and generate again rather than editing this file.
"""

PRODUCTS = {"sqlite": ("SQLite", "SQLite"), "pg": ("pg", "PostgreSQL"), "my": ("MySQL", "MariaDB and MySQL")}


def write(root, folder, name, text):
    path = os.path.join(root, "Sql", folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    names = [t.name for t in TABLES]
    assert len(names) == len(set(names))
    for prod, (folder, product) in PRODUCTS.items():
        body = [HEADER.format(what="Tables", level=LEVEL, product=product)]
        for t in TABLES:
            body.append(create_table(prod, t) + "\n")
        write(root, folder, f"crt_schema_{prod}.sql", "\n".join(body))

        drop = [HEADER.format(what="Removal of every table", level=LEVEL, product=product)]
        # Every name is the repository's own: SQLite's in the main database,
        # where the creation made it (a temporary table of the name would
        # come first otherwise); PostgreSQL's in the schema the program
        # pins the search path to while it drops.
        own = "main." if prod == "sqlite" else ""
        first = TABLES[0]
        assert first.name == "ostrel_repository"
        drop.append(f"DROP TABLE IF EXISTS {own}{first.name};")
        if prod == "pg":
            drop.append("DROP FUNCTION IF EXISTS ostrel_run_end_none(integer, integer);")
        for t in reversed(TABLES[1:]):
            drop.append(f"DROP TABLE IF EXISTS {own}{t.name};")
        if prod == "my":
            # Where an update of a step is recorded statement by statement.
            drop.append("DROP TABLE IF EXISTS ostrel_update_step;")
        write(root, folder, f"drop_schema_{LEVEL}_{prod}.sql", "\n".join(drop) + "\n")
    write_companions(root)


def write_companions(root):
    # SQLite enforces foreign keys only on connections that ask for it; these
    # triggers make the cascading deletes hold on every connection.
    trig = [HEADER.format(what="Triggers", level=LEVEL, product="SQLite")]
    for t in TABLES:
        for c, parent, pc in t.fks:
            trig.append(f"CREATE TRIGGER td_{parent}_{t.name} AFTER DELETE ON {parent}\n"
                        f"BEGIN\n  DELETE FROM {t.name} WHERE {c} = old.{pc};\nEND;\n")
    write(root, "SQLite", "crt_trigger_sqlite.sql", "\n".join(trig))

    proc = [HEADER.format(what="Procedures", level=LEVEL, product="PostgreSQL"),
            "-- A run-end procedure that does nothing: a schedule can name it, and it\n"
            "-- shows the arguments every run-end procedure is called with.\n"
            "CREATE FUNCTION ostrel_run_end_none(run_oid integer, sched_oid integer) RETURNS void\n"
            "LANGUAGE plpgsql AS $$\nBEGIN\n  RETURN;\nEND;\n$$;\n"]
    write(root, "pg", "crt_procedure_pg.sql", "\n".join(proc))

    pre = [HEADER.format(what="Standard data loaded before the lookup rows", level=LEVEL,
                         product="MariaDB and MySQL"),
           "-- Nothing to load ahead: the shared lookup rows serve this product as they\n"
           "-- are. The file stays so that the creation list finds every step it names.\n"]
    write(root, "MySQL", "preload_std_data_my.sql", "\n".join(pre))


if __name__ == "__main__":
    sys.exit(main())
