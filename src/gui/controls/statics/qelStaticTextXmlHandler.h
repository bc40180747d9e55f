#pragma once

#include "gui/controls/qelControlXmlHandler.h"

// Creates qelStaticText for "qelStaticText" nodes.
class qelStaticTextXmlHandler : public qelControlXmlHandler {
 public:
  qelStaticTextXmlHandler() = default;

 protected:
  const char* xrcClassName() const override { return "qelStaticText"; }
  const std::vector<const char*>& keys() const override;
  qelControl* makeControl() override;
  void applyOwnKey(qelControl* control, const wxString& key) override;

 private:
  wxDECLARE_DYNAMIC_CLASS(qelStaticTextXmlHandler);
};
