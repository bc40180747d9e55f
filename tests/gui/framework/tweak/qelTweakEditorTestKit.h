#pragma once

// An editor of the Tweak frame that implements the three binding interfaces and records
// what it was bound to, and a factory over a recording runner whose every slot builds it.

#include "framework/II_miscFilterEditor.h"
#include "framework/II_miscTonestackEditor.h"
#include "framework/II_miscTubeEditor.h"
#include "gui/framework/tweak/qelTweakEditorFactory.h"
#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "support/qelRecordingModalRunner.h"
#include "support/qelTweakEditorRecorder.h"

#include <wx/sizer.h>

#include <memory>
#include <string>
#include <vector>

class qelTestTweakEditor : public qelTweakEditorFrame, public qelTweakEditorRecorder {
 public:
  qelTestTweakEditor(wxWindow* parent, const wxString& caption, long style, wxSize needs = wxSize(220, 130))
      : m_needs(needs) {
    Create(parent, wxID_ANY, caption, wxDefaultPosition, wxSize(400, 300), style);
  }
  std::vector<std::string> steps;  // Init and CreateControls in the order they ran

 protected:
  void Init() override { steps.push_back("Init"); }
  void CreateControls() override {
    steps.push_back("CreateControls");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_needs.x, m_needs.y);
    SetSizer(sizer);
  }

 private:
  wxSize m_needs;
};

// Every page kind that opens a dialog gets the test editor; the page binding of the
// kinds without a binding interface records the page it was given.
inline void qelFillTestEditorSlots(qelTweakEditorFactory& factory, std::vector<int32_t>& boundKinds,
                                   const std::vector<int32_t>& kinds) {
  for (int32_t kind : kinds) {
    auto make = [](wxWindow* parent, const wxString& caption, long style) -> std::unique_ptr<wxDialog> {
      return std::make_unique<qelTestTweakEditor>(parent, caption, style);
    };
    const bool byInterface = kind == 1 || kind == 22 || kind == 15 || kind == 16;
    if (byInterface) {
      factory.setEditor(kind, make);
    } else {
      factory.setEditor(kind, make, [&boundKinds](wxDialog&, const tweakPageEntry& page, II_miscCoreAccess*) {
        boundKinds.push_back(page.kind);
      });
    }
  }
}
