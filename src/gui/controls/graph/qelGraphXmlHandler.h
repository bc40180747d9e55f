#pragma once

#include "gui/controls/qelControlXmlHandler.h"

// Creates qelGraph for "qelGraph" nodes: skin path, type and the x and y alinearity of
// axis set 0.
class qelGraphXmlHandler : public qelControlXmlHandler {
 public:
  qelGraphXmlHandler() = default;

 protected:
  const char* xrcClassName() const override { return "qelGraph"; }
  const std::vector<const char*>& keys() const override;
  qelControl* makeControl() override;
  void applyOwnKey(qelControl* control, const wxString& key) override;
  bool adoptsNotebook() const override { return false; }

 private:
  wxDECLARE_DYNAMIC_CLASS(qelGraphXmlHandler);
};
