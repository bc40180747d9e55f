#pragma once

// A fake main GUI with a modal stack over an engine whose chain has module panels,
// and a helper that answers the next skinned message box by clicking its label.

#include "app/qelRecordingEngine.h"
#include "framework/II_miscModulePanel.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/framework/modal/qelMessageDialog.h"
#include "gui/framework/modal/qelModalWindowStack.h"

#include <wx/app.h>
#include <wx/panel.h>

#include <functional>
#include <string>
#include <vector>

class qelFakeModulePanel : public wxPanel, public II_miscModulePanel {
 public:
  explicit qelFakeModulePanel(wxWindow* parent) : wxPanel(parent) {}
  void reflectPresetOnGUI(bool) override {}
  void OnModuleEnableChanged() override {}
  void destroyPanel() override { Destroy(); }
  bool writeDocumentation(int32_t) override { return false; }
};

// An engine whose chain holds the given panels.
class qelPanelEngine : public qelRecordingEngine {
 public:
  int32_t getModuleCount() override { return static_cast<int32_t>(panels.size()); }
  II_miscModulePanel* getModuleGUI(int32_t index, wxWindow*) override {
    ++panelLookups;
    return panels.at(static_cast<size_t>(index));
  }
  std::vector<qelFakeModulePanel*> panels;
  int panelLookups = 0;
};

class qelFakeMainGUI : public wxPanel, public qelModalWindowStack {
 public:
  explicit qelFakeMainGUI(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(750, 400)) {}
};

// The open skinned message box, or null.
inline qelMessageDialog* qelOpenMessageDialog() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<qelMessageDialog*>(w); d && d->IsModal()) return d;
  return nullptr;
}

// When the next box is open: runs `inspect` on it, then clicks the label with that
// text (an unknown text ends the box with code 0).
inline void qelAnswerNextMessage(const std::string& label,
                                 std::function<void(qelMessageDialog&)> inspect = nullptr) {
  std::function<void()> attempt;
  attempt = [label, inspect]() {
    qelMessageDialog* d = qelOpenMessageDialog();
    if (!d) {
      wxTheApp->CallAfter([label, inspect]() { qelAnswerNextMessage(label, inspect); });
      return;
    }
    if (inspect) inspect(*d);
    for (qelStaticText* l : d->buttonLabels()) {
      if (l->m_sText.utf8_string() != label) continue;
      wxMouseEvent press(wxEVT_LEFT_DOWN);
      l->OnLDownControl(press);
      return;
    }
    d->EndModal(0);
  };
  wxTheApp->CallAfter(attempt);
}

// A key pressed in the box as the keyboard sends it: every key handler of the box sees it.
inline void qelPressKeyInMessage(qelMessageDialog& d, int keyCode, bool alt = false, bool shift = false) {
  wxKeyEvent key(wxEVT_CHAR_HOOK);
  key.m_keyCode = keyCode;
  key.m_altDown = alt;
  key.m_shiftDown = shift;
  key.SetEventObject(&d);
  d.ProcessWindowEvent(key);
}

// When the next box is open: keeps its text, then answers it the way a user may: a label
// clicked ("Yes", "No"), keys ("Return", "Space", "Alt+Y", "Alt+N", "Tab Space",
// "Escape") or its close box ("close").
inline void qelAnswerNextMessageBy(const std::string& way, std::string* text = nullptr) {
  wxTheApp->CallAfter([way, text]() {
    qelMessageDialog* d = qelOpenMessageDialog();
    if (!d) return qelAnswerNextMessageBy(way, text);
    if (text != nullptr) *text = d->text().utf8_string();
    if (way == "Yes" || way == "No") {
      for (qelStaticText* l : d->buttonLabels()) {
        if (l->m_sText.utf8_string() != way) continue;
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        l->OnLDownControl(press);
      }
    } else if (way == "Return") {
      qelPressKeyInMessage(*d, WXK_RETURN);
    } else if (way == "Space") {
      qelPressKeyInMessage(*d, WXK_SPACE);
    } else if (way == "Alt+Y" || way == "Alt+N") {
      qelPressKeyInMessage(*d, way.back(), true);
    } else if (way == "Tab Space") {
      qelPressKeyInMessage(*d, WXK_TAB);
      qelPressKeyInMessage(*d, WXK_SPACE);
    } else if (way == "Escape") {
      qelPressKeyInMessage(*d, WXK_ESCAPE);
    } else if (way == "close") {
      d->Close();
    } else {
      d->EndModal(0);
    }
  });
}
