// What the main frame needs of its status bar: panes named by indicator id,
// set as a whole, with texts, an owner-drawn style and widths fitted to the
// text. CFrameStatusBarBasic is a plain one over the toolkit's status bar,
// used until the program's own status bar takes its place.
#pragma once

#include <wx/statusbr.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IFrameStatusBar {
 public:
  // Pane style bit: drawn by the owner (the not-connected pane's image).
  static constexpr uint32_t PANE_OWNERDRAW = 0x1000;

  virtual ~IFrameStatusBar() = default;
  virtual wxWindow* GetWindow() = 0;
  // The panes in order; false (nothing changed) when they cannot be set.
  virtual bool SetIndicators(const std::vector<uint32_t>& ids) = 0;
  virtual const std::vector<uint32_t>& GetIndicators() const = 0;
  virtual void SetPaneText(uint32_t id, const std::string& text) = 0;
  virtual std::string GetPaneText(uint32_t id) const = 0;
  virtual void SetPaneStyle(uint32_t id, uint32_t style) = 0;
  virtual uint32_t GetPaneStyle(uint32_t id) const = 0;
  virtual void AdjustIndicatorWidth(uint32_t id) = 0;
  // The tray pane (1483) shows the scheduler's state.
  virtual void SetUpAppTray() {}
  virtual void RefreshAppTray() {}
  // The panes' command states now, as idle time does.
  virtual void UpdateCmdUI() {}
  // The busy indicator of the tray pane follows the application's state.
  virtual void RefreshBusyIndicator() {}
};

class CFrameStatusBarBasic : public wxStatusBar, public IFrameStatusBar {
 public:
  CFrameStatusBarBasic(wxWindow* parent, wxWindowID id);

  wxWindow* GetWindow() override { return this; }
  bool SetIndicators(const std::vector<uint32_t>& ids) override;
  const std::vector<uint32_t>& GetIndicators() const override { return m_ids; }
  void SetPaneText(uint32_t id, const std::string& text) override;
  std::string GetPaneText(uint32_t id) const override;
  void SetPaneStyle(uint32_t id, uint32_t style) override { m_styles[id] = style; }
  uint32_t GetPaneStyle(uint32_t id) const override;
  void AdjustIndicatorWidth(uint32_t id) override;

 private:
  int IndexOf(uint32_t id) const;
  void ApplyWidths();

  std::vector<uint32_t> m_ids;
  std::map<uint32_t, std::string> m_texts;
  std::map<uint32_t, uint32_t> m_styles;
  std::map<uint32_t, int> m_widths;
};
