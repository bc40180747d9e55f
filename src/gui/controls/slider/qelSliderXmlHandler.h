#pragma once

#include "gui/controls/qelControlXmlHandler.h"

// Creates qelSlider for "qelSlider" nodes.
class qelSliderXmlHandler : public qelControlXmlHandler {
 public:
  qelSliderXmlHandler() = default;

 protected:
  const char* xrcClassName() const override { return "qelSlider"; }
  const std::vector<const char*>& keys() const override;
  qelControl* makeControl() override;
  void applyOwnKey(qelControl* control, const wxString& key) override;

 private:
  wxDECLARE_DYNAMIC_CLASS(qelSliderXmlHandler);
};
