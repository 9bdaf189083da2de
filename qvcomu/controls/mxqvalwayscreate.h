// A window made by its owner at once, never on first use: the
// create-on-demand interface answers that it is not created on demand.
#pragma once

class wxRect;
class wxWindow;

template <class T>
class MXQVAlwaysCreate : public T {
 public:
  bool CreateOnDemand(wxWindow*, const wxRect&) override { return false; }
  int GetCreateOnDemandID() const override { return -1; }
};
