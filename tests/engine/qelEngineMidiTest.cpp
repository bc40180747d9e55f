#include "qelEngineTestKit.h"
#include "engine/qelParamCodes.h"

#include <cmath>

namespace {

namespace pc = qelParamCode;

constexpr int32_t kGain = kTestGainCore;

template <typename Prec>
class EngineMidi : public qelEngineFixture<Prec> {
 protected:
  float outputDb() {
    float v = -1;
    this->engine->getFloat(pc::kOutputLevel, &v);
    return v;
  }
  float mixOf(int32_t index) {
    float v = -1;
    this->engine->m_chain[index]->getFloat(qelParamCode::kMix, &v);
    return v;
  }
};
TYPED_TEST_SUITE(EngineMidi, qelPrecisions);

struct OutputCase {
  const char* name;
  int32_t status;
  int32_t data1;
  int32_t data2;
  float expected;
};

const OutputCase kOutputCases[] = {
    {"TopOfRangeAnyChannel", 0xB3, 7, 127, 32.0f},
    {"Bottom", 0xB0, 7, 0, -32.0f},
    {"Middle", 0xBF, 7, 64, 0.251968503f},
    {"OtherController", 0xB0, 8, 127, 5.0f},
    {"OtherKind", 0x90, 7, 127, 5.0f},
};

TYPED_TEST(EngineMidi, ControllerDrivesEngineOutputLevel) {
  auto& e = *this->engine;
  e.setMidiMapping(-1, pc::kOutputLevel, 0xB0, 7);
  for (const OutputCase& c : kOutputCases) {
    e.setFloat(pc::kOutputLevel, 5.0f);
    const int refreshes = this->notifier.headerRefreshes;
    EXPECT_TRUE(e.receiveMidi(c.status, c.data1, c.data2)) << c.name;
    EXPECT_NEAR(this->outputDb(), c.expected, 1e-5f) << c.name;
    const bool matched = c.expected != 5.0f;
    EXPECT_EQ(this->notifier.headerRefreshes, refreshes + (matched ? 1 : 0)) << c.name;
  }
}

TYPED_TEST(EngineMidi, AnyNumberEntryMatchesEveryController) {
  auto& e = *this->engine;
  e.setMidiMapping(-1, pc::kInputLevel, 0xB0, -1);
  e.receiveMidi(0xB0, 99, 127);
  float v = 0;
  e.getFloat(pc::kInputLevel, &v);
  EXPECT_EQ(v, 32.0f);
}

TYPED_TEST(EngineMidi, SwitchTogglesOnEveryMatchingMessage) {
  auto& e = *this->engine;
  this->build({kGain, kGain, kGain});
  e.setMidiMapping(2, pc::kModuleOn, 0xB0, 64);
  auto* m = e.m_chain[2];
  ASSERT_TRUE(m->isActive());
  e.receiveMidi(0xB0, 64, 127);
  EXPECT_FALSE(m->isActive());
  e.receiveMidi(0xB0, 64, 0);  // data 2 does not matter
  EXPECT_TRUE(m->isActive());
  e.receiveMidi(0xB5, 64, 0);
  EXPECT_FALSE(m->isActive());
  EXPECT_TRUE(e.m_chain[0]->isActive());
  EXPECT_EQ(e.m_iSkipProcessing.load(), 0);
}

TYPED_TEST(EngineMidi, EntriesApplyInMapOrderAndModuleFloatsScale) {
  auto& e = *this->engine;
  this->build({kGain, kGain});
  e.getStockParameter(pc::kMix)->fMax = 10.0f;
  e.getStockParameter(pc::kMix)->fMin = 0.0f;
  e.setMidiMapping(0, pc::kMix, 0xB0, 1);
  e.setMidiMapping(1, pc::kMix, 0xB0, 1);
  e.receiveMidi(0xB0, 1, 127);
  EXPECT_EQ(this->mixOf(0), 10.0f);
  EXPECT_EQ(this->mixOf(1), 10.0f);
}

TYPED_TEST(EngineMidi, EveryModuleSeesEveryMessageFirst) {
  auto& e = *this->engine;
  this->build({kGain, kGain});
  qelTestEvents().clear();
  e.receiveMidi(0x93, 60, 0);
  e.receiveMidi(0x1C5, 0x105, 0x17F);  // masked to 8 bits
  // The program change then finds no bank: the unreadable program leaves an empty chain.
  EXPECT_EQ(qelTestEvents(), (std::vector<std::string>{"midi:test_gain:147", "midi:test_gain:147",
                                                        "midi:test_gain:197", "midi:test_gain:197",
                                                        "unprepare:test_gain", "delete:test_gain",
                                                        "unprepare:test_gain", "delete:test_gain"}));
}

TYPED_TEST(EngineMidi, NoteOffAndProgramChangeBypassTheMap) {
  auto& e = *this->engine;
  this->build({kGain});
  e.setMidiMapping(-1, pc::kOutputLevel, 0x90, 60);
  e.setMidiMapping(-1, pc::kInputLevel, 0xC0, -1);
  e.setFloat(pc::kOutputLevel, 5.0f);
  e.receiveMidi(0x90, 60, 0);
  EXPECT_EQ(this->outputDb(), 5.0f);
  e.receiveMidi(0xC9, 5, 100);
  EXPECT_EQ(e.loadedPrograms, (std::vector<int32_t>{5}));
  float input = 1;
  e.getFloat(pc::kInputLevel, &input);
  EXPECT_EQ(input, 0.0f);
  e.setMidiMapping(-1, pc::kOutputLevel, 0x90, 60);  // the program change emptied chain and map
  e.receiveMidi(0x90, 60, 1);  // a real Note On drives the map
  EXPECT_NEAR(this->outputDb(), -32.0f + 64.0f / 127.0f, 1e-5f);
}

TYPED_TEST(EngineMidi, StaleAndUnfilledEntriesArePassedOver) {
  auto& e = *this->engine;
  this->build({kGain, kGain, kGain});
  e.getStockParameter(kTestSteps)->iKind = 1;  // integer parameters are not set by MIDI
  e.setMidiMapping(5, pc::kModuleOn, 0xB0, 1);  // beyond the chain, from an older preset
  e.setMidiMapping(0, 600, 0xB0, 1);  // outside the stock table
  e.setMidiMapping(0, kTestSteps, 0xB0, 1);
  e.receiveMidi(0xB0, 1, 127);
  for (auto* m : e.m_chain) EXPECT_TRUE(m->isActive());
  int32_t steps = -1;
  e.m_chain[0]->getInt(kTestSteps, &steps);
  EXPECT_EQ(steps, 0);
}

TYPED_TEST(EngineMidi, LearningDialogTakesTheMessage) {
  auto& e = *this->engine;
  e.setMidiMapping(-1, pc::kOutputLevel, 0xB0, 7);
  this->notifier.learning = true;
  e.receiveMidi(0xB0, 7, 127);
  EXPECT_EQ(this->outputDb(), 0.0f);
}

TYPED_TEST(EngineMidi, MapReadersForTheDialog) {
  auto& e = *this->engine;
  this->build({kGain});
  e.setMidiMapping(-1, pc::kInputLevel, 0xB0, 7);
  e.setMidiMapping(5, pc::kMix, -1, -1);
  e.setMidiMapping(0, 600, 0x90, 3);
  qelParamMap* map = e.getMidiMap();
  for (auto it = map->begin(); it != map->end(); ++it) {
    const std::string module = e.getMidiMapModuleName(map, it);
    const std::string param = e.getMidiMapParameterName(map, it);
    int32_t kind = 0, number = 0;
    EXPECT_TRUE(e.getMidiMapEvent(map, it, &kind, &number));
    EXPECT_EQ(kind, it->iMidiKind);
    EXPECT_EQ(number, it->iMidiNumber);
    EXPECT_EQ(e.getMidiMapModuleIndex(map, it), it->iModule);
    if (it->iModule == -1) {
      EXPECT_EQ(module, "Chain header");
      EXPECT_EQ(param, "Input level");
    } else if (it->iModule == 5) {
      EXPECT_EQ(module, "");
    } else if (it->iCode == 600) {
      EXPECT_EQ(module, "test_gain");
      EXPECT_EQ(param, "");
    }
  }
}

// What the user interface hands in is stored as the routing and a stored program read it:
// a learnt status byte by its kind (so a controller on any channel drives it), and every
// negative module index (the chain header's panel asks with -2) as the engine's own -1,
// so a later clear of the same knob finds the entry, and a stored program keeps it.
TYPED_TEST(EngineMidi, MappingsFromTheUserInterfaceAreStoredAsTheRoutingReadsThem) {
  auto& e = *this->engine;
  const struct {
    const char* name;
    int32_t module, kind, number;
    int32_t storedModule, storedKind;
  } cases[] = {
      {"ControllerOnChannelTwo", -1, 0xB1, 7, -1, 0xB0},
      {"HeaderPanelAsksWithMinusTwo", -2, 0xB0, 7, -1, 0xB0},
      {"ClearOfTheSameKnob", -2, -1, -1, -1, -1},
      {"NoteOnChannelSixteen", -1, 0x9F, 60, -1, 0x90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e.setMidiMapping(c.module, pc::kOutputLevel, c.kind, c.number);
    ASSERT_EQ(e.getMidiMap()->size(), 1u) << "one entry for the header's output level";
    const qelParamMapEntry& entry = e.getMidiMap()->front();
    EXPECT_EQ(entry.iModule, c.storedModule);
    EXPECT_EQ(entry.iMidiKind, c.storedKind);
    EXPECT_EQ(entry.iMidiNumber, c.number);
  }
  e.setMidiMapping(-2, pc::kOutputLevel, 0xB2, 7);
  e.setFloat(pc::kOutputLevel, 5.0f);
  e.receiveMidi(0xB5, 7, 127);
  EXPECT_EQ(this->outputDb(), 32.0f);
}

}  // namespace
