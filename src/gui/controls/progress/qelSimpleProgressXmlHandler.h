#pragma once

#include "gui/controls/qelControlXmlHandler.h"

// Creates qelSimpleProgress for "qelSimpleProgress" nodes; a bar has no keys of its own.
class qelSimpleProgressXmlHandler : public qelControlXmlHandler {
 public:
  qelSimpleProgressXmlHandler() = default;

 protected:
  const char* xrcClassName() const override { return "qelSimpleProgress"; }
  const std::vector<const char*>& keys() const override;
  qelControl* makeControl() override;

 private:
  wxDECLARE_DYNAMIC_CLASS(qelSimpleProgressXmlHandler);
};
