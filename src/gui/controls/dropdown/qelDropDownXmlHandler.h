#pragma once

#include "gui/controls/qelControlXmlHandler.h"

// Creates qelDropDown for "qelDropDown" nodes; the drop-down takes keys, so its window wants characters.
class qelDropDownXmlHandler : public qelControlXmlHandler {
 public:
  qelDropDownXmlHandler() = default;

 protected:
  const char* xrcClassName() const override { return "qelDropDown"; }
  const std::vector<const char*>& keys() const override;
  qelControl* makeControl() override;
  void applyOwnKey(qelControl* control, const wxString& key) override;
  long extraStyle() const override { return wxWANTS_CHARS; }

 private:
  wxDECLARE_DYNAMIC_CLASS(qelDropDownXmlHandler);
};
