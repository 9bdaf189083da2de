// What a comparison view, the column-property service and the other side ask
// of a pane that shows one side of a comparison, whatever the pane is (a
// list or a text pane): its side, the other side's pane, the owner window,
// finding a column, which column-settings items the current column or the
// column selection stands for, and whether a cell's two values can be opened
// by outside programs.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tlymcom/vocab/valuedisplay.h"
#include "tlymmn/listctrl/paneostrel.h"

class COstrelCmpSettings;
class CWndOstrelCmpBase;
struct tagTDOstrelCmpSettingsBuf;

class IPaneOstrelCmp : public virtual IPaneOstrel {
 public:
  using SettingsRow = tagTDOstrelCmpSettingsBuf;

  virtual COstrelCmpSettings* GetCmpSettings() = 0;
  virtual int32_t FindInDisplay(int32_t resultSetCol, uint32_t flags) = 0;
  virtual int32_t FindInDisplay(const char* columnName, uint32_t flags) = 0;
  virtual uint32_t GetID() const = 0;
  virtual CWndOstrelCmpBase* GetWndCmpBase() = 0;
  // The settings items of the effective columns: numbers and identifiers in
  // order, the effective one first; the rows, missing flag and placeholder
  // are the effective column's.
  virtual void GetEffectiveItemSettingsInfo(std::vector<int32_t>& items, std::vector<int64_t>& ids,
                                            std::set<int64_t>& set, SettingsRow*& mine, SettingsRow*& other,
                                            bool& missing, const PlaceHolderType*& placeHolder) = 0;
  virtual void GetColumnSettingsInfo(int32_t resultSetCol, int32_t& item, int64_t& id, SettingsRow*& mine,
                                     SettingsRow*& other, bool& missing, const PlaceHolderType*& placeHolder) = 0;
  virtual IPaneOstrelCmp* GetPaneOther() = 0;
  virtual bool IsOpenItemAndMatch(int32_t row, int32_t col, std::string apps[2]) = 0;
  virtual bool IsOpenItemExternDif(int32_t row, int32_t col) = 0;

  // The first effective item number and identifier (-1 each when none).
  void GetCurrentItemSettingsInfo(int32_t& item, int64_t& id, SettingsRow*& mine, SettingsRow*& other, bool& missing,
                                  const PlaceHolderType*& placeHolder);
  // The engine's file name for the cell; null with an empty text for a
  // negative row or column.
  const char* GetSaveAsFileName(int32_t row, int32_t col, std::string& text, uint32_t flags) override;
  using IPaneOstrel::GetSaveAsFileName;
};
