#pragma once

#include "gui/controls/qelControlXmlHandler.h"

// Creates qelKnob for "qelKnob" nodes; "fValue" is also the double-click default.
class qelKnobXmlHandler : public qelControlXmlHandler {
 public:
  qelKnobXmlHandler() = default;

 protected:
  const char* xrcClassName() const override { return "qelKnob"; }
  const std::vector<const char*>& keys() const override;
  qelControl* makeControl() override;
  void applyOwnKey(qelControl* control, const wxString& key) override;
  bool valueSetsDefault() const override { return true; }

 private:
  wxDECLARE_DYNAMIC_CLASS(qelKnobXmlHandler);
};
