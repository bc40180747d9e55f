// A stage record the traits describe (a tube record here) is held in the model's view, so
// its stage and the prepare step read it held, and never in the stored record; what the
// prepare step sets in the view is stored as before.

#include "dsp/tube/qelTubeStageParams.h"
#include "dsp/tube/qelTubeTypes.h"
#include "modules/qelHeldRecords.h"
#include "modules/qelcModelFrame.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

struct PrepareRecord {
  qelTubeStageParams tube;  // no row describes it: its description holds the clip limit to 1..5
  float setByPrepare;       // the prepare step writes it (as a supply's dry factor is)
  float untouched;
};

constexpr qelHeldRecord kRecords[] = {qelTubeRecordAt(offsetof(PrepareRecord, tube))};

struct PrepareTraits {
  using State = PrepareRecord;
  static constexpr const char* kTypeName = "prepare_holds_fake";
  static constexpr int32_t kCategory = 6;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static constexpr std::span<const qelHeldRecord> kHeldRecords = kRecords;
};

PrepareRecord storedRecord(float clipLimit, float setByPrepare) {
  PrepareRecord r;
  std::memset(&r, 0, sizeof r);
  qelTubeDefaultParams(1, r.tube);
  r.tube.fClipLimit = clipLimit;
  r.setByPrepare = setByPrepare;
  r.untouched = 7.0f;
  return r;
}

template <typename T, int P>
class PrepareProbe : public qelcModelFrame<T, P, PrepareTraits> {
  using Frame = qelcModelFrame<T, P, PrepareTraits>;

 public:
  using Frame::Frame;
  PrepareRecord& view() { return this->m_state; }
  float preparedCopy = 0;  // the clip limit as a copy of the view took it in the prepare step

 protected:
  void writeDefaults() override { this->m_state = storedRecord(2.0f, 0.0f); }
  void processBlock(typename Frame::Block, int32_t, int32_t) override {}
  void OnPrepare() override {
    const PrepareRecord copy = this->m_state;
    preparedCopy = copy.tube.fClipLimit;
    this->m_state.setByPrepare = 0.85f;
  }
};

std::vector<uint8_t> bytesOf(const PrepareRecord& r) {
  const auto* b = reinterpret_cast<const uint8_t*>(&r);
  return {b, b + sizeof r};
}

template <typename T, int P>
void expectHeldAndKept() {
  qelTestEngine engine;
  PrepareProbe<T, P> m(engine);
  const std::vector<uint8_t> bytes = bytesOf(storedRecord(0.5f, 0.0f));
  m.OnSetPreset(bytes.data(), static_cast<int32_t>(bytes.size()));
  m.prepare();
  EXPECT_EQ(m.view().tube.fClipLimit, 1.0f);
  EXPECT_EQ(m.preparedCopy, 1.0f);
  EXPECT_EQ(m.OnGetPreset(), bytesOf(storedRecord(0.5f, 0.85f)));
  // A prepare again after an unprepare (a Tweak edit's) holds the stored value again.
  m.unprepare();
  m.prepare();
  EXPECT_EQ(m.view().tube.fClipLimit, 1.0f);
  EXPECT_EQ(m.OnGetPreset(), bytesOf(storedRecord(0.5f, 0.85f)));
  // An edit of the view within the range (the tube editor's) is stored at the next prepare.
  m.view().tube.fClipLimit = 3.0f;
  m.unprepare();
  m.prepare();
  EXPECT_EQ(m.OnGetPreset(), bytesOf(storedRecord(3.0f, 0.85f)));
}

}  // namespace

TEST(PrepareHolds, ADescribedRecordIsHeldInThePrepareAndTheRecordKeepsWhatWasStored) {
  expectHeldAndKept<float, 0>();
  expectHeldAndKept<double, 1>();
}
