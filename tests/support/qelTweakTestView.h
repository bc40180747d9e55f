#pragma once

// An editor's window as plain state, for the editors' logic: one value model per slider
// (set up as the dialog sets up its sliders), enable flags, list selections, check
// boxes, labels, colours, read-out formats and the modal results asked for.

#include "gui/controls/qelControlValue.h"
#include "gui/tweak/editors/II_qelTweakEditorView.h"
#include "gui/tweak/editors/qelTweakSliderForm.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class qelTweakTestView : public II_qelTweakEditorView {
 public:
  qelTweakTestView() = default;
  template <typename Specs>
  explicit qelTweakTestView(const Specs& forms) {
    addSliders(forms);
  }

  template <typename Specs>
  void addSliders(const Specs& forms) {
    for (const qelTweakSliderForm& s : forms) addSlider(s);
  }
  void addSlider(const qelTweakSliderForm& form) {
    auto model = std::make_unique<qelControlValue>();
    qelTweakSetupSliderValue(*model, form);
    formats[form.id] = form.format;
    m_sliders[form.id] = std::move(model);
  }
  // The number of entries of a list; a selection outside it selects nothing.
  void setEntries(int32_t id, int32_t count) { m_entries[id] = count; }

  qelControlValue& slider(int32_t id) override {
    auto it = m_sliders.find(id);
    if (it == m_sliders.end()) throw std::out_of_range("no slider " + std::to_string(id));
    return *it->second;
  }
  void setSliderValue(int32_t id, float value) override { slider(id).storeValue(value); }
  void setSliderFormat(int32_t id, const std::string& format) override { formats[id] = format; }
  void enable(int32_t id, bool on) override { enabled[id] = on; }
  void select(int32_t id, int32_t index) override {
    auto it = m_entries.find(id);
    const bool inside = index >= 0 && (it == m_entries.end() || index < it->second);
    selections[id] = inside ? index : -1;
  }
  int32_t selection(int32_t id) override {
    auto it = selections.find(id);
    return it == selections.end() ? -1 : it->second;
  }
  void check(int32_t id, bool on) override { checks[id] = on; }
  bool isChecked(int32_t id) override { return checks[id]; }
  std::string label(int32_t id) override {
    auto it = labels.find(id);
    return it == labels.end() ? std::string(" ") : it->second;
  }
  void setLabel(int32_t id, const std::string& text) override { labels[id] = text; }
  void setDarkRed(int32_t id) override { darkRed.insert(id); }
  void endModal(int32_t result) override { modalResults.push_back(result); }

  // A control never enabled or disabled counts as enabled, as a new window is.
  bool isEnabled(int32_t id) const {
    auto it = enabled.find(id);
    return it == enabled.end() || it->second;
  }
  float value(int32_t id) { return slider(id).getValue(); }

  std::map<int32_t, bool> enabled;
  std::map<int32_t, int32_t> selections;
  std::map<int32_t, bool> checks;
  std::map<int32_t, std::string> labels;  // static texts start as " "
  std::map<int32_t, std::string> formats;
  std::set<int32_t> darkRed;
  std::vector<int32_t> modalResults;

 private:
  std::map<int32_t, std::unique_ptr<qelControlValue>> m_sliders;
  std::map<int32_t, int32_t> m_entries;
};
