#include "dsp/tube/qelTubeRandom.h"

#include <atomic>

namespace {

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;
std::atomic<uint64_t> g_state{1};

}  // namespace

uint32_t qelTubeRandomNext() {
  // SplitMix64 over an atomic counter: lock-free and independent of the C runtime's rand().
  uint64_t z = g_state.fetch_add(kGolden, std::memory_order_relaxed) + kGolden;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<uint32_t>(z >> 33);
}

void qelTubeRandomSeed(uint64_t seed) { g_state.store(seed, std::memory_order_relaxed); }
