/*
 * Fits the push button into the shared XRC handler: the overrides provide the node's class name,
 * the keys, the object and the button's own settings.
 */
#pragma once

#include "gui/controls/qelControlXmlHandler.h"

// Creates qelPushButton for "qelPushButton" nodes.
class qelPushButtonXmlHandler : public qelControlXmlHandler {
 public:
  qelPushButtonXmlHandler() = default;

 protected:
  const char* xrcClassName() const override { return "qelPushButton"; }
  const std::vector<const char*>& keys() const override;
  qelControl* makeControl() override;
  void applyOwnKey(qelControl* control, const wxString& key) override;

 private:
  wxDECLARE_DYNAMIC_CLASS(qelPushButtonXmlHandler);
};
