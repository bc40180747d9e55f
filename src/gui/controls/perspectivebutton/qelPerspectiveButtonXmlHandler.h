/*
 * Declares the push button handler's variant for perspective buttons, which replaces the hooks for
 * class name, key list, creation and key reading.
 */
#pragma once

#include "gui/controls/pushbutton/qelPushButtonXmlHandler.h"

// Creates qelPerspectiveButton for "qelPerspectiveButton" nodes: the push button's keys, then "ShapeID".
class qelPerspectiveButtonXmlHandler : public qelPushButtonXmlHandler {
 public:
  qelPerspectiveButtonXmlHandler() = default;

 protected:
  const char* xrcClassName() const override { return "qelPerspectiveButton"; }
  // The list is a function static, so the reference stays valid between calls.
  const std::vector<const char*>& keys() const override;
  qelControl* makeControl() override;
  void applyOwnKey(qelControl* control, const wxString& key) override;

 private:
  wxDECLARE_DYNAMIC_CLASS(qelPerspectiveButtonXmlHandler);
};
