#include "qelEngineTestKit.h"
#include "engine/qelParamCodes.h"

namespace {

// A MIDI map dialog that is open and takes one message per pick.
class LearningNotifier : public qelRecordingNotifier {
 public:
  bool isMidiLearnerOpen() override { return open; }
  bool offerMidiToLearner(int32_t status, int32_t data1, int32_t) override {
    offered.push_back(status * 1000 + data1);
    if (!waiting) return false;
    waiting = false;
    return true;
  }
  bool open = true;
  bool waiting = false;
  std::vector<int32_t> offered;
};

template <typename Prec>
class MidiLearn : public qelEngineFixture<Prec> {
 protected:
  void SetUp() override {
    qelEngineFixture<Prec>::SetUp();
    qelInstallGuiNotifier(&learner);
  }
  float mix() {
    float v = -1;
    this->engine->m_chain[0]->getFloat(qelParamCode::kMix, &v);
    return v;
  }
  LearningNotifier learner;
};
TYPED_TEST_SUITE(MidiLearn, qelPrecisions);

TYPED_TEST(MidiLearn, OpenDialogTakesEveryMessageAlone) {
  auto& e = *this->engine;
  this->build({kTestGainCore});
  e.setMidiMapping(0, qelParamCode::kMix, 0xB0, 7);
  e.m_chain[0]->setFloat(qelParamCode::kMix, 5.0f);
  qelTestEvents().clear();
  struct Step {
    bool waiting;
    int32_t status;
    bool result;
  };
  const Step steps[] = {{false, 0xB0, false}, {true, 0xB1, true}, {false, 0xB2, false}, {false, 0xC0, false}};
  for (const Step& s : steps) {
    this->learner.waiting = s.waiting;
    EXPECT_EQ(e.receiveMidi(s.status, 7, 127), s.result) << s.status;
  }
  EXPECT_EQ(this->mix(), 5.0f);
  EXPECT_TRUE(qelTestEvents().empty());  // no module heard anything
  EXPECT_TRUE(e.loadedPrograms.empty());
  EXPECT_EQ(this->learner.offered.size(), 4u);
  this->learner.open = false;  // closed: the map drives the parameter again
  this->learner.waiting = true;  // and a closed dialog is never asked, even if it would take it
  e.receiveMidi(0xB5, 7, 127);
  EXPECT_EQ(this->mix(), 100.0f);
  EXPECT_EQ(this->learner.offered.size(), 4u);
}

}  // namespace
