#include "tlymcomu/types/toolbartype.h"

namespace {
constexpr uint32_t NoCmd = TOOLBARTYPE_ANC::NO_COMMAND;
}  // namespace

// A row's item types, made once on first use.
#define TLY_ITEMS(Set, ...)                \
  +[]() -> const Set& {                    \
    static const Set items{__VA_ARGS__};   \
    return items;                          \
  }

using Views = TOOLBARTYPE_CMP::ItemSet;
using MV = MAIN_VIEW;

// Each toolbar resource holds one button per item type, in the order of the
// set, carrying the view's command.
struct TOOLBARTYPE_CMP::Rows {
  ToolbarCmpDBMSRoot dbms{1, "TBCDBMS", "DBMS", 15195, NoCmd, TLY_ITEMS(Views, &MV::Contents, &MV::DataType)};
  TOOLBAR_CmpFolder folder{2, "TBCFLDR", "Folder", 15090, NoCmd, TLY_ITEMS(Views, &MV::Contents)};
  ToolbarCmpProc proc{3, "TBCPROC", "Procedure", 15165, NoCmd, TLY_ITEMS(Views, &MV::Contents, &MV::PCol)};
  ToolbarCmpQuery query{4, "TBCQUERY", "Query", 15120, NoCmd, TLY_ITEMS(Views, &MV::Contents)};
  ToolbarCmpSeq seq{5, "TBCSEQ", "Sequence", 15105, NoCmd, TLY_ITEMS(Views, &MV::Contents)};
  ToolbarCmpTable table{6, "TBCTBLE", "Table", 15015, NoCmd,
                        TLY_ITEMS(Views, &MV::Contents, &MV::Col, &MV::PK, &MV::Index, &MV::FKIn,
                                  &MV::CheckConstraint, &MV::Trigger)};
  TOOLBAR_CmpTableInterface tableInterface{
      7, "TBCTBLI", "Table", 15060, 1387,
      TLY_ITEMS(Views, &MV::Col, &MV::PK, &MV::Index, &MV::FKIn, &MV::CheckConstraint, &MV::Trigger)};
  ToolbarCmpTableFKOut fkOut{8, "TBCTFKOU", "Exported Foreign Key", 15030, 1702, TLY_ITEMS(Views, &MV::FKOut)};
  ToolbarCmpTablePriv priv{9, "TBCTPIV", "Table Permission", 15045, 1703, TLY_ITEMS(Views, &MV::Priv)};
  ToolbarCmpProcI procInterface{10, "TBCPROCI", "Procedure", 15180, 1388, TLY_ITEMS(Views, &MV::PCol)};
  ToolbarCmpItemsInterface items{11, "TBCPITMI", "Items", 15075, 1704, TLY_ITEMS(Views, &MV::Items)};
  ToolbarCmpScripts scripts0{12, "TBCSCPT0", "Scripts 1", 15135, 1705, TLY_ITEMS(Views, &MV::GetScripts(0))};
  ToolbarCmpScripts scripts1{13, "TBCSCPT1", "Scripts 2", 15150, 1706, TLY_ITEMS(Views, &MV::GetScripts(1))};
};

constinit const TOOLBARTYPE_CMP TOOLBARTYPE_CMP::None{};
constinit const TOOLBARTYPE_CMP::Rows TOOLBARTYPE_CMP::s_rows{};
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpDBMSRoot = s_rows.dbms;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpFolder = s_rows.folder;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpProc = s_rows.proc;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpQuery = s_rows.query;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpSeq = s_rows.seq;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpTable = s_rows.table;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpTableInterface = s_rows.tableInterface;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpTableFKOut = s_rows.fkOut;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpTablePriv = s_rows.priv;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpProcInterface = s_rows.procInterface;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpItemsInterface = s_rows.items;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpScripts0 = s_rows.scripts0;
constinit const TOOLBARTYPE_CMP& TOOLBARTYPE_CMP::CmpScripts1 = s_rows.scripts1;

std::span<const TOOLBARTYPE_CMP* const> TOOLBARTYPE_CMP::GetRows() {
  static constexpr const TOOLBARTYPE_CMP* rows[] = {
      &s_rows.dbms,  &s_rows.folder, &s_rows.proc,          &s_rows.query, &s_rows.seq,
      &s_rows.table, &s_rows.tableInterface, &s_rows.fkOut, &s_rows.priv,  &s_rows.procInterface,
      &s_rows.items, &s_rows.scripts0, &s_rows.scripts1};
  return rows;
}

// The Properties pane's resource also has a button for the schedules tab,
// which is not one of the toolbar's item types.
constinit const TOOLBARTYPE_PROPERTIES TOOLBARTYPE_PROPERTIES::None{};
constinit const TOOLBARTYPE_PROPERTIES TOOLBARTYPE_PROPERTIES::Default{
    14, "TBCPRPTY", "Properties", 15225, NoCmd,
    TLY_ITEMS(TOOLBARTYPE_PROPERTIES::ItemSet, &PROPERTIES_TYPE::MAIN, &PROPERTIES_TYPE::UPDATE,
              &PROPERTIES_TYPE::ROWS, &PROPERTIES_TYPE::Advanced)};

std::span<const TOOLBARTYPE_PROPERTIES* const> TOOLBARTYPE_PROPERTIES::GetRows() {
  static constexpr const TOOLBARTYPE_PROPERTIES* rows[] = {&Default};
  return rows;
}

constinit const TOOLBARTYPE_SQL TOOLBARTYPE_SQL::None{};
constinit const TOOLBARTYPE_SQL TOOLBARTYPE_SQL::Default{15, "TBCSQL", "SQL", 15210, NoCmd,
                                                         TLY_ITEMS(TOOLBARTYPE_SQL::ItemSet, &SQL_TYPE::RESULTSET)};

std::span<const TOOLBARTYPE_SQL* const> TOOLBARTYPE_SQL::GetRows() {
  static constexpr const TOOLBARTYPE_SQL* rows[] = {&Default};
  return rows;
}

#undef TLY_ITEMS

const char* GetToolbarTypePrompt(uint32_t cmdID) {
  switch (cmdID) {
    case 1387: return "Display Table toolbar\nDisplay Table toolbar";
    case 1388: return "Display Procedure toolbar\nDisplay Procedure toolbar";
    case 1702: return "Display Exported Foregin Key toolbar\nDisplay Exported Foregin Key toolbar";
    case 1703: return "Display Table Permission toolbar\nDisplay Table Permission toolbar";
    case 1704: return "Display Items toolbar\nDisplay Items toolbar";
    case 1705: return "Display Scripts 1 toolbar\nDisplay Scripts 1 toolbar";
    case 1706: return "Display Scripts 2 toolbar\nDisplay Scripts 2 toolbar";
    default: return nullptr;
  }
}
