#pragma once

// Shared pieces of the module panel tests: a fake module with a parameter map and the
// behaviours the amp models have (one value per channel, one choice among 180 to 182,
// codes it does not know, getters that write nothing), an engine that marks which
// setter calls reached the host, and a frame that builds a panel's controls from its
// binding table without a skin.

#include "app/qelRecordingEngine.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/controls/filmstrip/qelFilmStripControl.h"
#include "gui/controls/knob/qelKnob.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/panels/qelBoundPanel.h"
#include "../controls/qelControlTestKit.h"

#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// One parameter change as the module saw it, and whether the host heard of it.
struct qelPanelCall {
  char type;  // 'f' float, 'b' bool, 'i' int
  int32_t code;
  float value;
  bool notify;
  bool operator==(const qelPanelCall& o) const {
    return type == o.type && code == o.code && std::fabs(value - o.value) <= 1e-5f * std::max(1.0f, std::fabs(value)) &&
           notify == o.notify;
  }
};

inline std::ostream& operator<<(std::ostream& out, const qelPanelCall& c) {
  return out << c.type << " " << c.code << "=" << c.value << (c.notify ? " notify" : " quiet");
}

class qelFakePanelModule : public II_miscCoreAccess {
 public:
  std::string type = "fake_module";
  bool active = true;
  std::map<int32_t, float> floats;
  std::map<int32_t, bool> bools;
  std::map<int32_t, int32_t> ints;
  std::set<int32_t> absent;    // unknown codes: setters change nothing, getters write nothing
  std::set<int32_t> unwritten;  // getters that answer but write nothing into the caller's variable
  bool perChannel = false;      // the first gain and the amp tone kept per value of the Clean switch (Duskan)
  std::map<int32_t, float> channelFloats[2];
  bool oneChoice = false;  // 180, 181, 182: setting one true switches the other two off
  std::vector<qelPanelCall> calls;
  std::vector<int32_t> reads;  // codes read, in order

  static bool channelCode(int32_t code) {
    namespace pc = qelParamCode;
    return code == pc::kGain1 || code == pc::kAmpBass || code == pc::kAmpMid || code == pc::kAmpTreble;
  }

  const char* getTypeName() override { return type.c_str(); }
  int32_t getCategory() override { return 0; }
  int32_t getChainRole() override { return 0; }
  bool isActive() override { return active; }
  void setEnabled(bool enabled) override { active = enabled; }
  int32_t setText(int32_t, const std::string&) override { return 0; }
  int32_t setBool(int32_t code, bool value) override {
    calls.push_back({'b', code, value ? 1.0f : 0.0f, false});
    if (absent.count(code)) return 0;
    if (oneChoice && code >= qelParamCode::kTypeA && code <= qelParamCode::kTypeC && value) {
      for (int32_t c = qelParamCode::kTypeA; c <= qelParamCode::kTypeC; ++c) bools[c] = false;
    }
    bools[code] = value;
    return 1;
  }
  int32_t setInt(int32_t code, int32_t value) override {
    calls.push_back({'i', code, static_cast<float>(value), false});
    if (absent.count(code)) return 0;
    ints[code] = value;
    return 1;
  }
  int32_t setFloat(int32_t code, float value) override {
    calls.push_back({'f', code, value, false});
    if (absent.count(code) || unwritten.count(code)) return 0;
    if (perChannel && channelCode(code)) {
      channelFloats[bools[qelParamCode::kClean] ? 1 : 0][code] = value;
    } else {
      floats[code] = value;
    }
    return 1;
  }
  int32_t getSamples(int32_t, float*, int32_t) override { return 0; }
  int32_t getText(int32_t, std::string*) override { return 0; }
  int32_t getBool(int32_t code, bool* out) override {
    reads.push_back(code);
    if (absent.count(code)) return 0;
    if (unwritten.count(code)) return 1;
    *out = bools[code];
    return 1;
  }
  int32_t getInt(int32_t code, int32_t* out) override {
    reads.push_back(code);
    if (absent.count(code)) return 0;
    if (unwritten.count(code)) return 1;
    *out = ints[code];
    return 1;
  }
  int32_t getFloat(int32_t code, float* out) override {
    reads.push_back(code);
    if (absent.count(code)) return 0;
    if (unwritten.count(code)) return 1;
    *out = perChannel && channelCode(code) ? channelFloats[bools[qelParamCode::kClean] ? 1 : 0][code] : floats[code];
    return 1;
  }
  int32_t getPresetSize(int32_t) override { return 0; }
  std::vector<uint8_t> getPreset(int32_t) override { return {}; }
  int32_t resetPreset() override { return 0; }
  int32_t setPreset(const uint8_t*, int32_t, int32_t) override { return 0; }
  void prepare() override {}
  void unprepare() override {}
  bool isPrepared() override { return true; }
  void detachGUI() override {}
  int32_t getChannels() override { return 1; }
  void setChannels(int32_t) override {}
  int32_t addTweakPages(II_miscTweakPages*) override { return 0; }
  void setupTonestackTweak(II_miscTonestackEditor*, int32_t) override {}
  void setupTubeTweak(II_miscTubeEditor*, int32_t) override {}
  void setupFilterTweak(II_miscFilterEditor*, int32_t) override {}
  float getSampleRate() override { return 44100.0f; }
  void beginSkipProcessing() override {}
  void endSkipProcessing() override {}
  void lockEngine() override {}
  void unlockEngine() override {}
  void processFloat(float**, int32_t, int32_t) override {}
  void processDouble(double**, int32_t, int32_t) override {}
  std::string getDefaultCabinet() override { return {}; }
  bool canLoadCabinet() override { return false; }
  void loadDefaultCabinet(const std::string&) override {}
  void refreshGUI() override {}
  void setDebugFlag(bool) override {}
  bool getDebugFlag() override { return false; }
  void setTweakAdjust(float) override {}
  float getTweakAdjust() override { return 0.0f; }
};

// Marks the module's last call as heard by the host.
class qelFakePanelEngine : public qelRecordingEngine {
 public:
  explicit qelFakePanelEngine(qelFakePanelModule& module) : m_module(module) {}
  bool sendAutomation(int32_t code, float) override { return mark(code); }
  bool sendAutomationInt(int32_t code, int32_t) override { return mark(code); }
  bool sendAutomationBool(int32_t code, bool) override { return mark(code); }

 private:
  bool mark(int32_t code) {
    if (!m_module.calls.empty() && m_module.calls.back().code == code) m_module.calls.back().notify = true;
    return true;
  }
  qelFakePanelModule& m_module;
};

// The controls a test builds for one id when the binding table's kind is not enough.
struct qelTestControlForm {
  float min = 0.0f;
  float max = 10.0f;
  bool locked = false;
  bool filmStrip = false;
};

// A frame holding one panel whose controls were made from its binding table (no skin):
// value controls as knobs 0 to 10 unless a form says otherwise, buttons sticky, lamps
// pictures, labels texts. Ids listed in `leaveOut` get no control.
class qelPanelRig {
 public:
  explicit qelPanelRig(qelFakePanelModule& module) : module(module), engine(module) {
    EXPECT_TRUE(qelStartWxForTests());
    frame = new wxFrame(nullptr, wxID_ANY, "panel test", wxPoint(0, 0), wxSize(800, 400));
  }
  ~qelPanelRig() {
    frame->Destroy();
    // Top-level windows go at idle time.
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }

  template <typename Panel>
  Panel* build(const std::map<std::string, qelTestControlForm>& forms = {}, const std::set<std::string>& leaveOut = {}) {
    auto* panel = new Panel(frame, &module, &engine, wxPoint(0, 0));
    panel->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(750, 256));
    int x = 0;
    for (const qelPanelBinding& row : panel->layout().rows) {
      if (leaveOut.count(row.xrcId) || panel->FindWindow(XRCID(row.xrcId)) != nullptr) continue;
      const auto found = forms.find(row.xrcId);
      const qelTestControlForm form = found != forms.end() ? found->second : qelTestControlForm{};
      makeControl(panel, row, form, wxPoint(x, 0));
      x += 20;
    }
    panel->OnCreatePanelAndControls();
    module.calls.clear();
    module.reads.clear();
    return panel;
  }

  static void makeControl(wxWindow* panel, const qelPanelBinding& row, const qelTestControlForm& form, wxPoint at) {
    const int id = XRCID(row.xrcId);
    switch (row.kind) {
      case qelBindKind::Switch:
      case qelBindKind::Choice: {
        auto* button = new qelPushButton(panel, id, at);
        // The frame is never shown: a hidden window cannot take the pointer.
        button->m_bCaptureMouse = false;
        break;
      }
      case qelBindKind::Lamp:
        new qelStaticBitmap(panel, id, at);
        break;
      case qelBindKind::Label:
        new qelStaticText(panel, id, at);
        break;
      default: {
        qelControl* control =
            form.filmStrip ? static_cast<qelControl*>(new qelFilmStripControl(panel, id, at)) : new qelKnob(panel, id, at);
        control->setMin(form.min);
        control->setMax(form.max);
        control->m_bIntegerLocked = form.locked;
        break;
      }
    }
  }

  // A user's turn of a value control: its value, then the thumb-track event it sends.
  static void turn(qelBoundPanel& panel, const char* id, float value, wxEventType type = wxEVT_SCROLL_THUMBTRACK) {
    wxWindow* window = panel.FindWindow(XRCID(id));
    ASSERT_NE(window, nullptr) << id;
    auto* control = dynamic_cast<qelControl*>(window);
    ASSERT_NE(control, nullptr) << id;
    control->setValue(value);
    wxScrollEvent event(type, window->GetId(), static_cast<int>(value));
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }
  // A user's click on a push button (it toggles, then posts its click to the panel).
  static void click(qelBoundPanel& panel, const char* id) {
    auto* button = dynamic_cast<qelPushButton*>(panel.FindWindow(XRCID(id)));
    ASSERT_NE(button, nullptr) << id;
    button->setPressed(!button->m_bPressed, true);
    // The button posts its click: run it as the event loop would.
    wxTheApp->ProcessPendingEvents();
  }
  static qelPushButton* button(qelBoundPanel& panel, const char* id) {
    return dynamic_cast<qelPushButton*>(panel.FindWindow(XRCID(id)));
  }
  static qelControl* control(qelBoundPanel& panel, const char* id) {
    return dynamic_cast<qelControl*>(panel.FindWindow(XRCID(id)));
  }
  static bool enabled(qelBoundPanel& panel, const char* id) {
    wxWindow* window = panel.FindWindow(XRCID(id));
    return window != nullptr && window->IsThisEnabled();
  }

  qelFakePanelModule& module;
  qelFakePanelEngine engine;
  wxFrame* frame = nullptr;
};
