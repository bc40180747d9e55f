// The Duskan amplifier's output, bit for bit: a DI in two channels through both channels
// and both precisions, with the reverb playing, hashed and compared with the hashes of
// the path as it stands. A change meant to keep the amplifier's sound must keep these.

#include "qelDuskanTestKit.h"

#include "engine/qelParamCodes.h"

#include <cstdint>
#include <cstring>

namespace {

namespace pc = qelParamCode;

// FNV-1a over the bytes of every sample.
template <typename T>
uint64_t hashOf(const std::vector<T>& v, uint64_t h = 1469598103934665603ull) {
  for (const T& x : v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &x, sizeof(T));
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
  }
  return h;
}

// Both channels (the second a softer, later copy) in blocks of 128, then both hashed.
template <typename T, int P>
uint64_t render(bool clean, bool bright, bool gainBoost) {
  qelDuskanRig<T, P> r;
  r.model->setChannels(2);
  r.model->setBool(pc::kClean, clean);
  r.model->setBool(pc::kFeature1, bright);
  r.model->setBool(pc::kFeature3, gainBoost);
  r.model->setFloat(pc::kGain1, 7.0f);
  r.model->setFloat(pc::kReverbAmount, 40.0f);
  r.model->prepare();
  EXPECT_EQ(r.model->reverb().loads(), 1);
  const std::vector<double> di = qelPluckedStringDI(12000, 44100.0);
  std::vector<T> out[2];
  qelAlignedBuffer<T> block[2];
  for (qelAlignedBuffer<T>& b : block) b.allocate(128);
  for (size_t pos = 0; pos < di.size(); pos += 128) {
    const int32_t n = static_cast<int32_t>(std::min<size_t>(128, di.size() - pos));
    for (int32_t i = 0; i < n; ++i) {
      block[0].pData[i] = static_cast<T>(di[pos + i]);
      block[1].pData[i] = static_cast<T>(pos + i >= 300 ? 0.7 * di[pos + i - 300] : 0.0);
    }
    r.model->process(block, n, 2);
    for (int c = 0; c < 2; ++c) out[c].insert(out[c].end(), block[c].pData, block[c].pData + n);
  }
  return hashOf(out[1], hashOf(out[0]));
}

struct Case {
  bool clean, bright, gainBoost;
  uint64_t floatHash, doubleHash;
};

}  // namespace

TEST(DuskanBits, AmplifierOutputKeepsItsBits) {
  qelDuskanDataDir data;
  const Case cases[] = {
      {true, true, false, 0x8bf000cd5fde8e9eull, 0xedab275f9fb2624eull},
      {true, false, false, 0xecaed954f93bd537ull, 0x3ef82ebeabeb7810ull},
      {false, false, false, 0x19e3e1581316fe99ull, 0xbaabcab77df5b62aull},
      {false, false, true, 0x81d1765201fb069cull, 0x59ef0e9f748bdc08ull},
  };
  for (const Case& k : cases) {
    const uint64_t f = render<float, 0>(k.clean, k.bright, k.gainBoost);
    const uint64_t d = render<double, 1>(k.clean, k.bright, k.gainBoost);
    EXPECT_EQ(f, k.floatHash) << k.clean << k.bright << k.gainBoost;
    EXPECT_EQ(d, k.doubleHash) << k.clean << k.bright << k.gainBoost;
  }
}
