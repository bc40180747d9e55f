#pragma once

#include "gui/controls/qelControlXmlHandler.h"

// Creates qelFilmStripControl2 for "qelFilmStripControl2" nodes; "fValue" is also the double-click default.
class qelFilmStripControl2XmlHandler : public qelControlXmlHandler {
 public:
  qelFilmStripControl2XmlHandler() = default;

 protected:
  const char* xrcClassName() const override { return "qelFilmStripControl2"; }
  const std::vector<const char*>& keys() const override;
  qelControl* makeControl() override;
  void applyOwnKey(qelControl* control, const wxString& key) override;
  bool valueSetsDefault() const override { return true; }

 private:
  wxDECLARE_DYNAMIC_CLASS(qelFilmStripControl2XmlHandler);
};
