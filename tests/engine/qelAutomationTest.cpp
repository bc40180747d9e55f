/*
 * Drives parameter automation in both directions between a host and the engine. Incoming values go
 * through the setHostAutomation calls into test modules in the engine's chain, whose fields are
 * then compared. Outgoing values go through the sendAutomation calls, framed by mouse presses and
 * releases on the control callback, and RecordingHost turns what arrives into strings whose order
 * is compared. Host calls use an index into the automatable parameters, while modules and
 * sendAutomation use parameter codes.
 */
#include "engine/qelcControlCallback_GN.h"
#include "engine/qelParamCodes.h"
#include "qelEngineTestKit.h"
#include "support/qelTestLogRecorder.h"

#include <cmath>
#include <limits>

namespace {

namespace pc = qelParamCode;

// Records what reaches the host, in order.
class RecordingHost : public qelHostCallback {
 public:
  std::string getHostName() override { return "Recorder"; }
  // Leaves no event, so the lists compared below hold just gestures and automated values.
  void automationValueChanged(int32_t, float) override {}
  void automationGestureBegin(int32_t i) override { events.push_back("begin " + std::to_string(i)); }
  void automationGestureEnd(int32_t i) override { events.push_back("end " + std::to_string(i)); }
  void automateFloat(int32_t i, float v, float lo, float hi) override {
    // std::to_string writes a float with six decimals, so 1.0f is expected as "1.000000" below.
    events.push_back("float " + std::to_string(i) + " " + std::to_string(v) + " " + std::to_string(lo) + " " +
                     std::to_string(hi));
  }
  void automateInt(int32_t i, int32_t v, int32_t lo, int32_t hi) override {
    events.push_back("int " + std::to_string(i) + " " + std::to_string(v) + " " + std::to_string(lo) + " " +
                     std::to_string(hi));
  }
  void automateBool(int32_t i, bool v) override { events.push_back("bool " + std::to_string(i) + " " + (v ? "1" : "0")); }
  std::vector<std::string> events;
};

// A module owning "Clean" (4, bool), "Power amp drive" (23, used as int here) and "Output level" (28).
template <typename T, int P>
class AutoModule : public qelTestModule<T, P> {
 public:
  using qelTestModule<T, P>::qelTestModule;
  const char* getTypeName() override { return "test_auto"; }
  // Returns 1 just for the three codes it stores. A 0 says the module does not own the parameter.
  int32_t OnSetValue(int32_t code, float f, int32_t i, bool b) override {
    if (code == pc::kClean) clean = b;
    else if (code == pc::kPowerDrive) drive = i;
    else if (code == pc::kOutputLevel) level = f;
    else return 0;
    return 1;
  }
  int32_t OnGetValue(int32_t code, float* f, int32_t* i, bool* b) override {
    if (code == pc::kClean) *b = clean;
    else if (code == pc::kPowerDrive) *i = drive;
    else if (code == pc::kOutputLevel) *f = level;
    else return 0;
    return 1;
  }
  bool clean = false;
  int32_t drive = 0;
  // Starts at a value no test sends, so a module that was passed over can be told from one that
  // was set to 0.
  float level = 5.0f;
};

// Host indexes, not parameter codes: a value sent for pc::kOutputLevel reaches the host as index
// 18, which is kOutput. The unqualified kClean is the index 16, while pc::kClean is the code.
constexpr int32_t kClean = 16;
constexpr int32_t kDrive = 17;
constexpr int32_t kOutput = 18;

template <typename Prec>
class Automation : public ::testing::Test {
 protected:
  using Engine = typename Prec::Engine;
  using Auto = AutoModule<typename Prec::type, Prec::precision>;
  void SetUp() override {
    engine = std::make_unique<Engine>(&host);
    engine->m_bAutomationEnabled = true;
    // No automatable parameter is an integer; one is made so for the rounding rows.
    engine->m_stockParameters[pc::kPowerDrive].iKind = qelStockParameter::kKindInt;
  }
  // Appends, so the module added first stands earlier in the chain and is the first owner. The
  // chain receives the raw pointer, and no test deletes the module itself.
  Auto* add() {
    auto* m = new Auto(*engine);
    m->resetChannels();
    m->prepare();
    engine->m_chain.push_back(m);
    return m;
  }
  // Declared before engine, so it is destroyed after the engine that was given its address.
  RecordingHost host;
  std::unique_ptr<Engine> engine;
};
TYPED_TEST_SUITE(Automation, qelPrecisions);

TYPED_TEST(Automation, IncomingValuesAreRoundedByKind) {
  struct Case {
    const char* name;
    int32_t index;
    float value;
    bool clean;
    int32_t drive;
  };
  // A bool turns on only above 0.5. An int is not rounded to the nearest: 2.98 still gives 2,
  // while 2.995 is close enough to the next number to give 3.
  const Case cases[] = {
      {"BoolHalfIsOff", kClean, 0.5f, false, 0},   {"BoolAboveHalfIsOn", kClean, 0.5001f, true, 0},
      {"IntRoundsUpNearTheNext", kDrive, 2.995f, false, 3}, {"IntStaysBelow", kDrive, 2.98f, false, 2},
  };
  for (const Case& c : cases) {
    auto* m = this->add();
    EXPECT_TRUE(this->engine->setHostAutomationFloat_Now(c.index, c.value)) << c.name;
    EXPECT_EQ(m->clean, c.clean) << c.name;
    EXPECT_EQ(m->drive, c.drive) << c.name;
    // Without this the module of an earlier case would stay the first owner and take the next
    // value, leaving the new module at its defaults.
    this->engine->deleteCurrentModules();
  }
}

TYPED_TEST(Automation, NormalisedValueGoesToTheFirstOwnerOnly) {
  auto* first = this->add();
  auto* second = this->add();
  EXPECT_TRUE(this->engine->setHostAutomationFloat_0_1_Now(kOutput, 0.5f));
  // The range is -32 to 32, so 0.5 maps to -32 + 0.5 * 64 = 0.
  EXPECT_EQ(first->level, 0.0f);
  EXPECT_EQ(second->level, 5.0f);
  // fDefault holds the number as the host sent it, not the mapped 0.
  EXPECT_EQ(this->engine->getAutomatableParameter(kOutput)->fDefault, 0.5f);
  EXPECT_FLOAT_EQ(this->engine->getHostAutomationFloat_0_1_Now(kOutput), 0.5f);
}

TYPED_TEST(Automation, WithoutOwnerTheCacheAnswers) {
  auto& e = *this->engine;
  EXPECT_EQ(e.getHostAutomationFloat_0_1_Now(kOutput), -32.0f);  // the minimum before any set
  // False says that no module took the value; it is cached all the same, as the next line reads
  // back.
  EXPECT_FALSE(e.setHostAutomationFloat_Now(kOutput, 7.25f));
  EXPECT_EQ(e.getHostAutomationFloat_Now(kOutput), 7.25f);
}

TYPED_TEST(Automation, InvalidNumbersAreRefusedDenormalsBecomeZero) {
  auto& e = *this->engine;
  auto* m = this->add();
  e.setHostAutomationFloat_Now(kOutput, 3.0f);
  // A module owns the parameter here, so false comes from the number itself, and the 3.0 cached
  // before has to survive.
  EXPECT_FALSE(e.setHostAutomationFloat_Now(kOutput, std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(e.setHostAutomationFloat_Now(kOutput, std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(e.getAutomatableParameter(kOutput)->fDefault, 3.0f);
  // 1e-40 is below the smallest normal float, about 1.18e-38. It is accepted, but the module
  // receives exactly 0.
  EXPECT_TRUE(e.setHostAutomationFloat_Now(kOutput, 1e-40f));
  EXPECT_EQ(m->level, 0.0f);
  // There are 33 automatable parameters, so 32 is the last valid index and 33 is one past it.
  EXPECT_FALSE(e.setHostAutomationFloat_Now(33, 1.0f));
  EXPECT_FALSE(e.setHostAutomationFloat_Now(-1, 1.0f));
}

TYPED_TEST(Automation, BoolReadsBackTheHostsNumberWhileTheSwitchAgrees) {
  auto& e = *this->engine;
  auto* m = this->add();
  EXPECT_TRUE(e.setHostAutomationFloat_Now(kClean, 0.7f));
  EXPECT_TRUE(m->clean);
  EXPECT_EQ(e.getHostAutomationFloat_Now(kClean), 0.7f);
  // Changes the switch behind the engine's back. The cached 0.7 means on and no longer agrees, so
  // the read gives the switch's own 0.
  m->clean = false;
  EXPECT_EQ(e.getHostAutomationFloat_Now(kClean), 0.0f);
}

TYPED_TEST(Automation, DragIsOneGestureThroughTheControlCallback) {
  auto& e = *this->engine;
  qelControlCallback* callback = e.getControlCallback();
  // The press names no parameter, so the begin can carry an index only once the first value is
  // sent. The switch gets no begin or end even though it is sent during a press.
  callback->OnControlMouseDown();
  for (float v : {1.0f, 2.0f, 3.0f}) EXPECT_TRUE(e.sendAutomation(pc::kOutputLevel, v));
  callback->OnControlMouseUp();
  callback->OnControlMouseDown();
  EXPECT_TRUE(e.sendAutomationBool(pc::kClean, true));
  callback->OnControlMouseUp();
  EXPECT_EQ(this->host.events,
            (std::vector<std::string>{"begin 18", "float 18 1.000000 -32.000000 32.000000",
                                      "float 18 2.000000 -32.000000 32.000000",
                                      "float 18 3.000000 -32.000000 32.000000", "end 18", "bool 16 1"}));
}

// A drag sends every pointer move to the host, most of them the value sent before; the log
// records a gesture's first value and then each change, not every send.
TYPED_TEST(Automation, TheLogRecordsAGestureOnceAndThenEachChange) {
  auto& e = *this->engine;
  qelTestLogRecorder log;
  qelControlCallback* callback = e.getControlCallback();
  // The rows run in order on one engine. The second repeats the 32 that ended the first and still
  // expects one entry, because a new gesture logs its first value again.
  const struct {
    const char* what;
    std::vector<float> values;
    int logged;
  } drags[] = {
      {"held against its end", std::vector<float>(300, 32.0f), 1},
      {"the same value in the next gesture", {32.0f, 32.0f}, 1},
      {"moving, then held", {1.0f, 2.0f, 2.0f, 2.0f, 3.0f, 3.0f}, 3},
  };
  for (const auto& drag : drags) {
    SCOPED_TRACE(drag.what);
    const int before = log.count(QEL_LOG_TEXTDUMP, "Sending automation. Parameter 18");
    const size_t events = this->host.events.size();
    callback->OnControlMouseDown();
    for (float v : drag.values) EXPECT_TRUE(e.sendAutomation(pc::kOutputLevel, v));
    callback->OnControlMouseUp();
    EXPECT_EQ(log.count(QEL_LOG_TEXTDUMP, "Sending automation. Parameter 18") - before, drag.logged);
    // The 2 are the begin and the end: 300 values make 302 events.
    EXPECT_EQ(this->host.events.size() - events, drag.values.size() + 2) << "the host still gets every value";
  }
  // Switches and whole numbers are logged when they change too.
  for (bool on : {true, true, false}) e.sendAutomationBool(pc::kClean, on);
  EXPECT_EQ(log.count(QEL_LOG_TEXTDUMP, "Sending automation. Parameter 16"), 2);
}

// A quick second press (a double click) is a user's gesture: the open gesture ends before
// the new one begins, and the log calls nothing a fault.
TYPED_TEST(Automation, SecondMouseDownEndsTheOpenGestureQuietly) {
  auto& e = *this->engine;
  qelTestLogRecorder log;
  qelControlCallback* callback = e.getControlCallback();
  callback->OnControlMouseDown();
  e.sendAutomation(pc::kOutputLevel, 1.0f);
  callback->OnControlMouseDown();
  // A different parameter from the first press, so the list shows that the end belongs to 18 and
  // the new begin to 8.
  e.sendAutomation(pc::kPreampGain, 4.0f);
  callback->OnControlMouseUp();
  EXPECT_EQ(this->host.events, (std::vector<std::string>{"begin 18", "float 18 1.000000 -32.000000 32.000000",
                                                          "end 18", "begin 8", "float 8 4.000000 0.000000 10.000000",
                                                          "end 8"}));
  EXPECT_EQ(log.count(QEL_LOG_BUG, ""), 0);
}

// Values sent with no control held (a knob that comes to rest or glides home after its
// release, a double click's glide) reach the host outside any gesture: no begin is left
// without its end.
TYPED_TEST(Automation, ValuesWithoutAPressOpenNoGesture) {
  auto& e = *this->engine;
  qelControlCallback* callback = e.getControlCallback();
  e.sendAutomation(pc::kOutputLevel, 1.0f);
  callback->OnControlMouseDown();
  e.sendAutomation(pc::kOutputLevel, 2.0f);
  callback->OnControlMouseUp();
  e.sendAutomation(pc::kOutputLevel, 2.5f);
  e.sendAutomation(pc::kOutputLevel, 3.0f);
  callback->OnControlMouseDown();
  e.sendAutomation(pc::kOutputLevel, 4.0f);
  callback->OnControlMouseUp();
  EXPECT_EQ(this->host.events,
            (std::vector<std::string>{"float 18 1.000000 -32.000000 32.000000", "begin 18",
                                      "float 18 2.000000 -32.000000 32.000000", "end 18",
                                      "float 18 2.500000 -32.000000 32.000000", "float 18 3.000000 -32.000000 32.000000",
                                      "begin 18", "float 18 4.000000 -32.000000 32.000000", "end 18"}));
}

TYPED_TEST(Automation, GateAndRefusals) {
  auto& e = *this->engine;
  EXPECT_FALSE(e.sendAutomation(pc::kBass, 1.0f));  // not automatable
  e.m_bAutomationEnabled = false;
  // With automation disabled a send still returns true, so the result does not tell whether the
  // host got the value. The count and the lookup by index work regardless of the switch.
  EXPECT_TRUE(e.sendAutomation(pc::kOutputLevel, 1.0f));
  EXPECT_TRUE(e.sendAutomationInt(pc::kPowerDrive, 1));
  EXPECT_EQ(e.getAutomatableCount(), 33);
  EXPECT_EQ(e.getAutomatableParameter(32), e.getStockParameter(pc::kPowerDrive2));
  EXPECT_TRUE(this->host.events.empty());
  e.m_bAutomationEnabled = true;
  EXPECT_TRUE(e.sendAutomationInt(pc::kPowerDrive, 7));
  // No control is pressed, so the value arrives without begin or end, followed by its range of 0
  // to 10.
  EXPECT_EQ(this->host.events, (std::vector<std::string>{"int 17 7 0 10"}));
}

}  // namespace
