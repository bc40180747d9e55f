// The Duskan record: layout, defaults, the frame's constant slots.

#include "qelDuskanTestKit.h"

#include <cstring>

namespace {

// Copies the bytes out because a byte buffer need not be aligned for V, and reading through a cast
// pointer would break the aliasing rules. Nothing checks the range, so offset + sizeof(V) must
// stay within the block.
template <typename V>
V at(const std::vector<uint8_t>& block, size_t offset) {
  V v;
  std::memcpy(&v, &block[offset], sizeof v);
  return v;
}

}  // namespace

TEST(DuskanState, FrameSlots) {
  qelDuskanRig<float, 0> f;
  qelDuskanRig<double, 1> d;
  // The list holds one pointer, so the body runs once; the cast sends these checks through the
  // base class. The double model has a different base type and cannot join this list, so its size
  // and block are compared separately below.
  for (qelcModuleCore<float, 0>* m : {static_cast<qelcModuleCore<float, 0>*>(f.model.get())}) {
    EXPECT_STREQ(m->getTypeName(), "amp_brennixDuskan");
    EXPECT_EQ(m->getCategory(), 4);
    EXPECT_EQ(m->getChunkSize(), 2696);
    EXPECT_EQ(m->getDefaultChannels(), 1);
    EXPECT_EQ(m->getChannels(), 1);
    EXPECT_EQ(m->getDefaultCabinet(), "Brennix Collection/Duskan 4x12/sm57 (b).ewav");
    EXPECT_EQ(m->getChainRole(), 0);
  }
  EXPECT_EQ(d.model->getChunkSize(), 2696);
  EXPECT_EQ(d.model->OnGetPreset(), f.model->OnGetPreset()) << "one block for both precisions";
  std::vector<MODULE_CORE_INFO> cores;
  amp_brennixDuskan_register(cores);
  // An assert rather than an expect, since cores[0] would be out of range if registering added
  // nothing.
  ASSERT_EQ(cores.size(), 1u);
  EXPECT_EQ(cores[0].sname, "amp_brennixDuskan");
  EXPECT_EQ(cores[0].category, 4);
  EXPECT_TRUE(cores[0].available);
}

TEST(DuskanState, DefaultBlock) {
  qelDuskanRig<float, 0> r;
  const std::vector<uint8_t> b = r.model->OnGetPreset();
  // Stops the test on a wrong size, because the reads below index up to byte 2695 unchecked.
  ASSERT_EQ(b.size(), 2696u);
  for (size_t i = 1888; i < 1940; ++i) EXPECT_EQ(b[i], 0) << i;
  for (size_t i = 2568; i < 2696; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(at<int32_t>(b, 1440), 2006);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[2232])), "Amps/Duskan.ewav");
  // The name has 16 characters, so the loop starts at its terminator, byte 2248, and ends with the
  // last byte of the 256-byte field, 2487. The string comparison above stops at the first zero and
  // would miss leftovers behind it.
  for (size_t i = 2232 + 16; i < 2232 + 256; ++i) EXPECT_EQ(b[i], 0) << "no trace of an earlier name at " << i;
  // Both tables share this type, so the integer rows pass through float and are cast back. That is
  // exact here, as 2006 and the other whole numbers are far below 2^24.
  struct Field {
    size_t offset;
    float value;
  };
  // Offsets count from the start of the record. The eight tube records of 180 bytes fill bytes 0
  // to 1439 and are covered by TubeRecords, so these tables start after them.
  const Field floats[] = {{1988, 0.08f},  {1444, 8.0f},   {1448, 4.0f},   {1452, 6.0f},  {1600, 6.0f},  {1604, 4.0f},
                          {1608, 7.0f},   {1596, 2.0f},   {1748, 5.0f},   {1752, 5.0f},  {1860, 0.0f},  {1856, 1.0f},
                          {1764, 10.0f},  {1768, 10.0f},  {1852, 1.0f},   {1948, 5.0f},  {1956, 0.0f},  {1968, -3.5f},
                          {1940, 1680000.0f}, {1788, 15.0f}, {1796, 0.0f}, {1780, 0.005f}, {1784, 0.0008f},
                          {1880, 0.31f},  {1872, 10000.0f}, {1868, 10.0f}, {1876, 0.05f}, {1884, 0.0003f},
                          {2232 + 264, 5.0f}};
  for (const Field& f : floats) EXPECT_EQ(at<float>(b, f.offset), f.value) << f.offset;
  const Field ints[] = {{1460, 18}, {1616, 19}, {1592, 2006}, {1756, 0}, {1760, 0}, {1772, 4}, {1776, 0},
                        {1792, 2006}, {1864, 5}, {2232 + 256, 2006}, {2232 + 260, 2006}, {2232 + 268, 0}};
  for (const Field& f : ints) EXPECT_EQ(at<int32_t>(b, f.offset), static_cast<int32_t>(f.value)) << f.offset;
}

// The tube records: the type's defaults with the model's fields over them.
TEST(DuskanState, TubeRecords) {
  qelDuskanRig<double, 1> r;
  const qelDuskanState& s = r.state();
  struct Row {
    int tube, type;
    float coupling, supply, rk, ck, rp, rg;
    int32_t noCap, unity;
  };
  // Fields the model leaves alone are expected to equal the type's own defaults, so a change to
  // those defaults moves both sides and only the model's overrides are pinned as numbers. The
  // defaults come from the float stage while the model runs in double, so both precisions must
  // agree on them.
  qelTubeStageParams triode, pentode;
  qelcTube3<float, 0>::getDefaultParams(1, triode);
  qelcTube3<float, 0>::getDefaultParams(10, pentode);
  const Row rows[] = {
      {kDuskanV1A, 1, 17, 380, 1.5f, 22, 150, 50, triode.iNoCathodeCap, triode.iUnityGain},
      {kDuskanV1BNoCap, 1, 12, 380, 2.2f, triode.fCk, 150, 1, 2006, triode.iUnityGain},
      {kDuskanV1BCap, 1, 12, 380, 2.2f, 0.47f, 150, 1, 0, triode.iUnityGain},
      {kDuskanV2A, 1, 5, 380, 1.5f, triode.fCk, 150, 1, 2006, triode.iUnityGain},
      {kDuskanV2B, 1, 25, 420, 1.5f, 22, 100, 260, triode.iNoCathodeCap, triode.iUnityGain},
      {kDuskanV3A, 1, 2, 420, 1.5f, 22, 220, 1, triode.iNoCathodeCap, triode.iUnityGain},
      {kDuskanV3B, 1, 2, 420, 1.5f, triode.fCk, 100, 1, 2006, 2006},
      {kDuskanOutput, 10, pentode.fCouplingHz, 480, 0, 0.01f, 4, pentode.fRg, pentode.iNoCathodeCap, pentode.iUnityGain},
  };
  for (const Row& row : rows) {
    // Adds the tube index to a failure message, which would otherwise name the same line for every
    // row.
    SCOPED_TRACE(row.tube);
    const qelTubeStageParams& t = s.tubes[row.tube];
    EXPECT_EQ(t.iTubeType, row.type);
    EXPECT_EQ(t.fCouplingHz, row.coupling);
    EXPECT_EQ(t.fSupplyVolt, row.supply);
    EXPECT_EQ(t.fRk, row.rk);
    EXPECT_EQ(t.fCk, row.ck);
    EXPECT_EQ(t.fRp, row.rp);
    EXPECT_EQ(t.fRg, row.rg);
    EXPECT_EQ(t.iNoCathodeCap, row.noCap);
    EXPECT_EQ(t.iUnityGain, row.unity);
  }
  EXPECT_EQ(s.tubes[kDuskanOutput].fBiasClass, 0.25f);
  EXPECT_EQ(s.tubes[kDuskanOutput].iCircuit, 2);
  // V1B Cap is V1B No Cap but for the capacitor and its switch.
  qelTubeStageParams cap = s.tubes[kDuskanV1BCap];
  cap.fCk = s.tubes[kDuskanV1BNoCap].fCk;
  cap.iNoCathodeCap = 2006;
  // Comparing whole records also covers the fields that Row leaves out: once the two fields are
  // levelled, a single differing byte anywhere fails.
  EXPECT_EQ(std::memcmp(&cap, &s.tubes[kDuskanV1BNoCap], sizeof cap), 0);
}

// A reset after edits writes the named fields again and keeps the reserved bytes.
TEST(DuskanState, ResetKeepsReservedBytes) {
  qelDuskanRig<float, 0> r;
  std::vector<uint8_t> b = r.model->OnGetPreset();
  // Marks the first, an inner and the last byte of the range 1888 to 1939, both ends of 2568 to
  // 2695, and byte 1980, which lies outside both ranges but must survive as well.
  for (size_t i : {1888u, 1900u, 1939u, 2568u, 2695u, 1980u}) b[i] = 0x5c;
  const float loud = 7.0f;
  std::memcpy(&b[1860], &loud, 4);
  b.resize(5000, 0xee);
  ASSERT_EQ(r.model->OnSetPreset(b.data(), 5000), 1) << "a longer block is cut to the record";
  r.model->resetPreset();
  const std::vector<uint8_t> after = r.model->OnGetPreset();
  for (size_t i : {1888u, 1900u, 1939u, 2568u, 2695u, 1980u}) EXPECT_EQ(after[i], 0x5c) << i;
  // Shows that the reset really ran: the 7.0 loaded above is back at its default, so the surviving
  // marks are not just the result of a reset that did nothing.
  EXPECT_EQ(at<float>(after, 1860), 0.0f);
}
