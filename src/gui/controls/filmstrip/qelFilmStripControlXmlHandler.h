/*
 * Plugs the film strip control into the shared resource handler by answering the base class's
 * questions: the class name, the keys, the new control and how a key of its own is applied.
 */
#pragma once

#include "gui/controls/qelControlXmlHandler.h"

// Creates qelFilmStripControl for "qelFilmStripControl" nodes; "fValue" is also the double-click default.
class qelFilmStripControlXmlHandler : public qelControlXmlHandler {
 public:
  qelFilmStripControlXmlHandler() = default;

 protected:
  const char* xrcClassName() const override { return "qelFilmStripControl"; }
  const std::vector<const char*>& keys() const override;
  qelControl* makeControl() override;
  void applyOwnKey(qelControl* control, const wxString& key) override;
  bool valueSetsDefault() const override { return true; }

 private:
  wxDECLARE_DYNAMIC_CLASS(qelFilmStripControlXmlHandler);
};
