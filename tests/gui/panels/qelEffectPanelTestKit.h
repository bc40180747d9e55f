#pragma once

// What the effect, equaliser and utility panel tests add to the panel test kit: a module
// that also keeps texts, counts its preparations and logs the order of the calls that
// matter (setters, reads, the engine's mute bracket), an engine that logs that bracket,
// and panel dialogs that record what was opened and may act while they are "open".

#include "engine/qelParamCodes.h"
#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/panels/II_miscPanelDialogs.h"
#include "gui/panels/qelPanelTestKit.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class qelEffectFakeModule : public qelFakePanelModule {
 public:
  std::map<int32_t, std::string> texts;
  std::vector<std::pair<int32_t, std::string>> textCalls;
  std::vector<std::string> programs;  // names of the plug-in's programs, answered on the program name
  int32_t programIndex = -1;          // chosen by the program query
  int prepares = 0, unprepares = 0;
  std::vector<std::string> events;    // "b" and "read" with the code, "doSkip(0,0)", ...

  std::function<void(int32_t)> afterText;  // runs after a text setter (a module that refuses the text)
  int32_t setText(int32_t code, const std::string& text) override {
    textCalls.emplace_back(code, text);
    texts[code] = text;
    if (afterText) afterText(code);
    return 1;
  }
  int32_t getText(int32_t code, std::string* out) override {
    reads.push_back(code);
    if (code == qelParamCode::kPluginProgramName) {
      *out = programIndex >= 0 && programIndex < static_cast<int32_t>(programs.size()) ? programs[programIndex] : "";
      programIndex = -1;
      return 1;
    }
    auto found = texts.find(code);
    if (found == texts.end()) return 0;
    *out = found->second;
    return 1;
  }
  int32_t setInt(int32_t code, int32_t value) override {
    if (code == qelParamCode::kPluginProgramQuery) programIndex = value;
    return qelFakePanelModule::setInt(code, value);
  }
  std::function<void(int32_t)> duringSet;  // runs inside a bool setter (a module's modal dialog)
  int32_t setBool(int32_t code, bool value) override {
    events.push_back(std::string("b").append(std::to_string(code)));
    const int32_t answer = qelFakePanelModule::setBool(code, value);
    if (duringSet) duringSet(code);
    return answer;
  }
  int32_t getBool(int32_t code, bool* out) override {
    events.push_back("read " + std::to_string(code));
    return qelFakePanelModule::getBool(code, out);
  }
  void prepare() override { ++prepares; }
  void unprepare() override { ++unprepares; }
};

class qelEffectFakeEngine : public qelFakePanelEngine {
 public:
  explicit qelEffectFakeEngine(qelEffectFakeModule& module) : qelFakePanelEngine(module), m_log(module) {}
  void doSkipProcessing(bool fastRestart, bool shortRestart) override {
    m_log.events.push_back("doSkip(" + std::to_string(fastRestart) + "," + std::to_string(shortRestart) + ")");
  }
  void dontSkipProcessing() override { m_log.events.push_back("dontSkip"); }

 private:
  qelEffectFakeModule& m_log;
};

class qelRecordingPanelDialogs : public II_miscPanelDialogs {
 public:
  qelRecordingPanelDialogs() : m_previous(qelInstallPanelDialogs(this)) {}
  ~qelRecordingPanelDialogs() override { qelInstallPanelDialogs(m_previous); }

  struct Opened {
    std::string kind, caption;
    int32_t index;
    wxString startFolder;
  };
  std::vector<Opened> opened;
  std::function<void()> whileOpen;  // runs inside the "modal loop"
  bool confirm = false;             // the Load dialog's answer
  wxString path, folder;            // what it chose

  void runFilterEditor(wxWindow*, const wxString& caption, II_miscCoreAccess&, int32_t index) override {
    record("filter", caption, index, "");
  }
  void runTubeEditor(wxWindow*, const wxString& caption, II_miscCoreAccess&) override {
    record("tube", caption, 0, "");
  }
  void runTonestackEditor(wxWindow*, const wxString& caption, II_miscCoreAccess&) override {
    record("tonestack", caption, 0, "");
  }
  bool chooseImpulseFile(wxWindow*, const wxString& startFolder, wxString* chosenPath, wxString* chosenFolder) override {
    record("load", "Load impulse files", 0, startFolder);
    if (!confirm) return false;
    *chosenPath = path;
    *chosenFolder = folder;
    return true;
  }

 private:
  void record(const char* kind, const wxString& caption, int32_t index, const wxString& start) {
    opened.push_back({kind, caption.utf8_string(), index, start});
    if (whileOpen) whileOpen();
  }
  II_miscPanelDialogs* m_previous;
};

// A rig whose engine logs the mute bracket into the module's events.
class qelEffectPanelRig : public qelPanelRig {
 public:
  explicit qelEffectPanelRig(qelEffectFakeModule& module) : qelPanelRig(module), effectEngine(module) {}
  template <typename Panel, typename... Args>
  Panel* buildWith(Args&&... args) {
    auto* panel = new Panel(frame, &module, &effectEngine, wxPoint(0, 0), std::forward<Args>(args)...);
    return finish(panel, {}, {});
  }
  template <typename Panel>
  Panel* finish(Panel* panel, const std::map<std::string, qelTestControlForm>& forms,
                const std::set<std::string>& leaveOut) {
    panel->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(750, 256));
    int x = 0;
    for (const qelPanelBinding& row : panel->layout().rows) {
      if (leaveOut.count(row.xrcId) || panel->FindWindow(XRCID(row.xrcId)) != nullptr) continue;
      const auto found = forms.find(row.xrcId);
      makeEffectControl(panel, row, found != forms.end() ? found->second : qelTestControlForm{}, wxPoint(x, 0));
      x += 20;
    }
    panel->OnCreatePanelAndControls();
    module.calls.clear();
    module.reads.clear();
    static_cast<qelEffectFakeModule&>(module).events.clear();
    return panel;
  }
  template <typename Panel>
  Panel* make(const std::map<std::string, qelTestControlForm>& forms = {}, const std::set<std::string>& leaveOut = {}) {
    return finish(new Panel(frame, &module, &effectEngine, wxPoint(0, 0)), forms, leaveOut);
  }
  // Drop-downs, and the buttons and knobs behind the panels' own rows, as the skin makes them.
  static void makeEffectControl(wxWindow* panel, const qelPanelBinding& row, const qelTestControlForm& form,
                                wxPoint at) {
    const std::string id = row.xrcId;
    const bool button = (row.kind == qelBindKind::Custom && row.code < 0) || id == "IDS_REALTIME";
    if (row.kind == qelBindKind::DropDown) {
      new qelDropDown(panel, XRCID(row.xrcId), at);
    } else if (button) {
      auto* made = new qelPushButton(panel, XRCID(row.xrcId), at);
      made->m_bCaptureMouse = false;
    } else {
      qelBindKind kind = row.kind == qelBindKind::Custom ? qelBindKind::Knob : row.kind;
      qelPanelBinding plain = row;
      plain.kind = kind;
      makeControl(panel, plain, form, at);
    }
  }
  qelEffectFakeEngine effectEngine;
};

// A panel of a family (one class, several module types), built by its factory function.
template <typename Family>
Family* qelMakeFamilyPanel(qelEffectPanelRig& rig, const char* type,
                           const std::map<std::string, qelTestControlForm>& forms = {},
                           const std::set<std::string>& leaveOut = {}) {
  auto* panel = static_cast<Family*>(Family::create(type, rig.frame, &rig.module, &rig.effectEngine, wxPoint(0, 0)));
  return rig.finish(panel, forms, leaveOut);
}

// One tick of a panel's timer, as the event loop would deliver it.
inline void qelFireTimer(wxTimer* timer, wxEvtHandler& panel) {
  ASSERT_NE(timer, nullptr);
  wxTimerEvent event(*timer);
  panel.ProcessEvent(event);
}
