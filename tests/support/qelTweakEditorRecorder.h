#pragma once

// The three editors a panel binds through the module (filter, tube stage, tone stack),
// recording each binding.

#include "framework/II_miscFilterEditor.h"
#include "framework/II_miscTonestackEditor.h"
#include "framework/II_miscTubeEditor.h"

#include <cstdint>
#include <vector>

struct qelRecordedEditorBinding {
  int32_t editor = 0;          // 0 filter, 1 tube, 2 tone stack
  void* object = nullptr;      // the record bound
  const void* stage = nullptr; // filters or the tube stage
  const void* module = nullptr;
  bool doubleFilters = false;
  int32_t count = 0;
  int32_t value = 0;           // options of a filter binding, value of a tube binding
};

class qelTweakEditorRecorder : public II_miscFilterEditor, public II_miscTubeEditor, public II_miscTonestackEditor {
 public:
  void set(qelFilterSettings* settings, qelcGenfilter<float, 0>* filters, int32_t count, int32_t options) override {
    bindings.push_back({0, settings, filters, nullptr, false, count, options});
  }
  void set(qelFilterSettings* settings, qelcGenfilter<double, 1>* filters, int32_t count, int32_t options) override {
    bindings.push_back({0, settings, filters, nullptr, true, count, options});
  }
  void set(qelTubeStageParams* params, II_miscCoreAccess* module, II_qelcTube* const* stages, int32_t count,
           int32_t value) override {
    bindings.push_back({1, params, count > 0 ? stages[0] : nullptr, module, false, count, value});
  }
  void set(qelTonestackSettings* record) override { bindings.push_back({2, record, nullptr, nullptr, false, 0, 0}); }

  std::vector<qelRecordedEditorBinding> bindings;
};
