// What a shared guard holds in a model's view while the model prepares reaches the sound
// and never the stored record; what the prepare step sets there is stored as before.

#include "modules/qelPrepareHolds.h"
#include "modules/qelcModelFrame.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct PrepareRecord {
  float heldByGuard;  // no row describes it: a guard holds it to 1..5 while preparing
  float setByPrepare;  // the prepare step writes it (as a supply's dry factor is)
  float untouched;
};

struct PrepareTraits {
  using State = PrepareRecord;
  static constexpr const char* kTypeName = "prepare_holds_fake";
  static constexpr int32_t kCategory = 6;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
};

// A guard as the shared ones are: on whatever record it is handed, noting its holds.
void guard(PrepareRecord& r) {
  if (r.heldByGuard >= 1.0f && r.heldByGuard <= 5.0f) return;
  r.heldByGuard = r.heldByGuard < 1.0f ? 1.0f : 5.0f;
  qelPrepareHolds::held(&r.heldByGuard, sizeof r.heldByGuard);
}

template <typename T, int P>
class PrepareProbe : public qelcModelFrame<T, P, PrepareTraits> {
  using Frame = qelcModelFrame<T, P, PrepareTraits>;

 public:
  using Frame::Frame;
  PrepareRecord& view() { return this->m_state; }
  float guardedCopy = 0;  // what the guard made of a copy of the view, not the view

 protected:
  void writeDefaults() override { this->m_state = PrepareRecord{2.0f, 0.0f, 7.0f}; }
  void processBlock(typename Frame::Block, int32_t, int32_t) override {}
  void OnPrepare() override {
    PrepareRecord copy = this->m_state;
    copy.heldByGuard = -40.0f;
    guard(copy);
    guardedCopy = copy.heldByGuard;
    this->m_state.setByPrepare = 0.85f;
    guard(this->m_state);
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
  const PrepareRecord stored{0.5f, 0.0f, 7.0f};
  const std::vector<uint8_t> bytes = bytesOf(stored);
  m.OnSetPreset(bytes.data(), static_cast<int32_t>(bytes.size()));
  m.prepare();
  EXPECT_EQ(m.view().heldByGuard, 1.0f);
  EXPECT_EQ(m.guardedCopy, 1.0f);
  EXPECT_EQ(m.OnGetPreset(), bytesOf({0.5f, 0.85f, 7.0f}));
  // A prepare again after an unprepare (a Tweak edit's) holds the stored value again.
  m.unprepare();
  m.prepare();
  EXPECT_EQ(m.view().heldByGuard, 1.0f);
  EXPECT_EQ(m.OnGetPreset(), bytesOf({0.5f, 0.85f, 7.0f}));
}

}  // namespace

TEST(PrepareHolds, AGuardsHoldInThePrepareIsHeldAndTheRecordKeepsWhatWasStored) {
  expectHeldAndKept<float, 0>();
  expectHeldAndKept<double, 1>();
}
