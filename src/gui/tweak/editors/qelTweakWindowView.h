#pragma once

// The editor view over a dialog's child windows: controls are found by id among the
// dialog's descendants, or by a registered id for static texts that share wxID_STATIC.

#include "gui/tweak/editors/II_qelTweakEditorView.h"

#include <cstdint>
#include <functional>
#include <map>

class wxDialog;
class wxWindow;

class qelTweakWindowView : public II_qelTweakEditorView {
 public:
  // owner: the dialog; endModal: how the dialog ends its modal loop.
  qelTweakWindowView(wxWindow* owner, std::function<void(int32_t)> endModal);
  // Over a dialog that ends its modal loop, or, when it is run without one (a test's
  // runner), only keeps the code as its return code.
  explicit qelTweakWindowView(wxDialog* dialog);

  // Names a control for the logic under an id of its own (markers, legends).
  void registerControl(int32_t id, wxWindow* window) { m_registered[id] = window; }
  wxWindow* find(int32_t id) const;

  qelControlValue& slider(int32_t id) override;
  void setSliderValue(int32_t id, float value) override;
  void setSliderFormat(int32_t id, const std::string& format) override;
  void enable(int32_t id, bool on) override;
  void select(int32_t id, int32_t index) override;
  int32_t selection(int32_t id) override;
  void check(int32_t id, bool on) override;
  bool isChecked(int32_t id) override;
  std::string label(int32_t id) override;
  void setLabel(int32_t id, const std::string& text) override;
  void setDarkRed(int32_t id) override;
  void endModal(int32_t code) override;

 private:
  wxWindow* m_pOwner;  // not owned
  std::function<void(int32_t)> m_endModal;
  std::map<int32_t, wxWindow*> m_registered;  // owned by the dialog
};
