#pragma once

#include "gui/controls/qelControlXmlHandler.h"

// Creates qelStaticBitmap for "qelStaticBitmap" nodes; a picture keeps its own background.
class qelStaticBitmapXmlHandler : public qelControlXmlHandler {
 public:
  qelStaticBitmapXmlHandler() = default;

 protected:
  const char* xrcClassName() const override { return "qelStaticBitmap"; }
  const std::vector<const char*>& keys() const override;
  qelControl* makeControl() override;
  void applyOwnKey(qelControl* control, const wxString& key) override;
  bool adoptsNotebook() const override { return false; }

 private:
  wxDECLARE_DYNAMIC_CLASS(qelStaticBitmapXmlHandler);
};
