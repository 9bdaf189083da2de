// The toolbars of the script dialogs: the script editor's, with the
// statement separator's combo box, and the script-as dialog's, with the
// kind's combo box, Copy All and Options.
#pragma once

#include <cstdint>
#include <vector>

#include "qvcomu/controls/qvtoolbar.h"

// The script editor dialog's toolbar: the statement separator's combo box.
class CToolbarOstrelItemScript : public CQVToolbarComboBox {
 public:
  static constexpr uint32_t IDR_TOOLBAR = 15315;
  static constexpr int ID_COMBO = 1332;
  static constexpr uint32_t ID_SEPARATOR = 2173;
  CToolbarOstrelItemScript() : CQVToolbarComboBox(IDR_TOOLBAR, ID_COMBO, ID_SEPARATOR) {}
  int GetComboWidth() const override;
};

// The script-as dialog's toolbar: the kind's combo box, Copy All with its
// picture and Options as text.
class CToolbarOstrelScriptAs : public CQVToolbarComboBox {
 public:
  static constexpr uint32_t IDR_TOOLBAR = 15270;
  static constexpr int ID_COMBO = 1306;
  static constexpr uint32_t ID_SCRIPT_AS = 2001;
  static constexpr uint32_t ID_COPY_ALL = 1430;
  static constexpr uint32_t ID_OPTIONS = 2005;
  CToolbarOstrelScriptAs() : CQVToolbarComboBox(IDR_TOOLBAR, ID_COMBO, ID_SCRIPT_AS) {}
  int GetComboWidth() const override;
  int GetTextButtonInfo(std::vector<tagButtonInfo>& list) override;
};
