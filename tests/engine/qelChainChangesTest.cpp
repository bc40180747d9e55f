// Every change to what the chain file keeps moves the change count, from which the program
// writes the file a few seconds later; capturing the chain moves nothing, so a write never
// asks for the next one.

#include "engine/qelParamCodes.h"
#include "framework/qelChainChanges.h"
#include "qelPresetTestKit.h"

#include <functional>

namespace {

namespace pc = qelParamCode;

using Float = qelPrecision<float, 0>;

class ChainChanges : public qelPresetEngineFixture<Float> {};

TEST_F(ChainChanges, EveryChangeTheFileKeepsMovesTheCountAndACaptureDoesNot) {
  using Engine = Float::Engine;
  std::vector<uint8_t> program;
  {
    build({kTestGainCore});
    ASSERT_TRUE(engine->getPreset(program));
    engine->resetPreset();
  }
  struct Case {
    const char* what;
    std::function<void(Engine&)> change;
  };
  const Case cases[] = {
      {"a module added", [](Engine& e) { e.insertModuleLast(kTestGainCore); }},
      {"a module added after another", [](Engine& e) { e.insertModuleAfter(e.m_chain[0], kTestGainCore); }},
      {"a module removed", [](Engine& e) { e.deleteModule(e.m_chain[1]); }},
      {"a module replaced", [](Engine& e) { e.replaceModule(e.m_chain[1], kTestGainCore); }},
      {"a module moved", [](Engine& e) { e.moveModule(0, 1); }},
      {"a knob turned", [](Engine& e) { e.m_chain[0]->setFloat(pc::kMix, 33.0f); }},
      {"a step chosen", [](Engine& e) { e.m_chain[1]->setInt(kTestSteps, 3); }},
      {"a switch pressed", [](Engine& e) { e.m_chain[0]->setBool(pc::kFeature1, true); }},
      {"a module switched off", [](Engine& e) { e.m_chain[0]->setBool(pc::kModuleOn, false); }},
      {"the chain's level", [](Engine& e) { e.setFloat(pc::kOutputLevel, -7.0f); }},
      {"a MIDI assignment", [](Engine& e) { e.setMidiMapping(0, pc::kMix, 0xB0, 9); }},
      {"a program loaded", [&program](Engine& e) {
         e.setPreset(program.data(), static_cast<int32_t>(program.size()), true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->resetPreset();
    build({kTestGainCore, kTestAmpCore});
    std::vector<uint8_t> before;
    ASSERT_TRUE(engine->getPreset(before));
    const uint64_t count = qelChainChanges::count();
    std::vector<uint8_t> again;
    ASSERT_TRUE(engine->getPreset(again));
    EXPECT_EQ(qelChainChanges::count(), count) << "a capture is no change";
    c.change(*engine);
    EXPECT_GT(qelChainChanges::count(), count);
    std::vector<uint8_t> after;
    ASSERT_TRUE(engine->getPreset(after));
    EXPECT_NE(after, before) << "the change reaches the file";
  }
}

// A Tweak editor changes a module's record in place: its close counts as a change.
TEST_F(ChainChanges, TheTweakDialogsCloseIsAChange) {
  build({kTestAmpCore});
  ASSERT_TRUE(engine->beginTweak());
  const uint64_t count = qelChainChanges::count();
  engine->endTweak();
  EXPECT_GT(qelChainChanges::count(), count);
}

}  // namespace
