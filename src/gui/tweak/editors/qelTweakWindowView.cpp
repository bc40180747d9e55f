#include "gui/tweak/editors/qelTweakWindowView.h"

#include "gui/controls/qelControl.h"
#include "gui/controls/slider/qelSlider.h"

#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>
#include <wx/window.h>

#include <utility>

namespace {
// What a lookup that found no control works on, so a wrong id cannot crash the dialog.
qelControlValue& detachedValue() {
  static qelControlValue value;
  value = qelControlValue();
  return value;
}
}  // namespace

qelTweakWindowView::qelTweakWindowView(wxWindow* owner, std::function<void(int32_t)> endModal)
    : m_pOwner(owner), m_endModal(std::move(endModal)) {}

qelTweakWindowView::qelTweakWindowView(wxDialog* dialog)
    : qelTweakWindowView(dialog, [dialog](int32_t code) {
        if (dialog->IsModal())
          dialog->EndModal(code);
        else
          dialog->SetReturnCode(code);
      }) {}

wxWindow* qelTweakWindowView::find(int32_t id) const {
  auto it = m_registered.find(id);
  if (it != m_registered.end()) return it->second;
  return m_pOwner != nullptr && id > 0 ? m_pOwner->FindWindow(id) : nullptr;
}

qelControlValue& qelTweakWindowView::slider(int32_t id) {
  auto* c = dynamic_cast<qelControl*>(find(id));
  wxASSERT_MSG(c != nullptr, "no slider with this id");
  return c != nullptr ? static_cast<qelControlValue&>(*c) : detachedValue();
}

void qelTweakWindowView::setSliderValue(int32_t id, float value) {
  if (auto* c = dynamic_cast<qelControl*>(find(id))) c->setValue(value);
}

void qelTweakWindowView::setSliderFormat(int32_t id, const std::string& format) {
  auto* s = dynamic_cast<qelSlider*>(find(id));
  if (s == nullptr) return;
  s->setValuePrintf(wxString::FromUTF8(format));
  s->redraw(true);
}

void qelTweakWindowView::enable(int32_t id, bool on) {
  if (wxWindow* w = find(id)) w->Enable(on);
}

void qelTweakWindowView::select(int32_t id, int32_t index) {
  auto* list = dynamic_cast<wxItemContainer*>(find(id));
  if (list == nullptr) return;
  const bool inside = index >= 0 && static_cast<unsigned>(index) < list->GetCount();
  list->SetSelection(inside ? index : wxNOT_FOUND);
}

int32_t qelTweakWindowView::selection(int32_t id) {
  auto* list = dynamic_cast<wxItemContainer*>(find(id));
  return list != nullptr ? list->GetSelection() : -1;
}

void qelTweakWindowView::check(int32_t id, bool on) {
  if (auto* box = dynamic_cast<wxCheckBox*>(find(id))) box->SetValue(on);
}

bool qelTweakWindowView::isChecked(int32_t id) {
  auto* box = dynamic_cast<wxCheckBox*>(find(id));
  return box != nullptr && box->GetValue();
}

std::string qelTweakWindowView::label(int32_t id) {
  wxWindow* w = find(id);
  return w != nullptr ? w->GetLabel().ToStdString(wxConvUTF8) : std::string();
}

void qelTweakWindowView::setLabel(int32_t id, const std::string& text) {
  if (wxWindow* w = find(id)) w->SetLabel(wxString::FromUTF8(text));
}

void qelTweakWindowView::setDarkRed(int32_t id) {
  if (wxWindow* w = find(id)) w->SetForegroundColour(wxColour(150, 0, 0));
}

void qelTweakWindowView::endModal(int32_t code) {
  if (m_endModal) m_endModal(code);
}
