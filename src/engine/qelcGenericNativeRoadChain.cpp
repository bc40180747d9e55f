// processChain: the engine's input stages, the chain walk on the buses and the output
// stages with the meters and the limiter. Runs on the audio thread under the engine
// lock, at the internal sample rate.

#include "engine/qelcGenericNative.h"

#include "engine/qelEngineInstantiation.h"
#include "engine/road/qelRoadBlock.h"
#include "engine/road/qelRoadLimiter.h"
#include "framework/qelNumeric.h"

#include <cmath>

namespace {

// Smoothed block peak: 10 % of the new block, 90 % of the old reading.
template <typename T>
T smooth(T blockPeak, T previous) {
  return blockPeak * static_cast<T>(0.1) + previous * static_cast<T>(0.9);
}

// The bus's channel count becomes `wanted`: fold to mono or copy to stereo.
template <typename T>
void adaptChannels(qelProcessingBus<T>& bus, int32_t wanted, int32_t frames) {
  if (wanted == 1 && bus.iChannels == 2) qelRoadBlock::foldToMono(bus.buffers[0].pData, bus.buffers[1].pData, frames);
  if (wanted == 2 && bus.iChannels == 1) qelRoadBlock::copy(bus.buffers[1].pData, bus.buffers[0].pData, frames);
}

}  // namespace

template <typename T, int P>
void qelcGenericNative<T, P>::levelAutomatically(bool input, T* c0, T* c1, int32_t frames) {
  std::atomic<T>& holdStore = input ? m_inputPeakHold : m_outputPeakHold;
  const T before = holdStore.load();
  T hold = before;
  if (c0) hold = qelRoadBlock::peak(c0, frames, hold);
  if (c1) hold = qelRoadBlock::peak(c1, frames, hold);
  T expected = before;
  // A reset from the panel in the meantime wins; levelling goes on at the next block.
  if (!holdStore.compare_exchange_strong(expected, hold)) return;
  if (!(hold > static_cast<T>(1e-5))) return;
  const T holdDb = static_cast<T>(qelLinearToDb(static_cast<float>(hold)));
  const T current = input ? m_inputLevelDb : m_outputLevelDb;
  T level = (static_cast<T>(-3) - holdDb) * static_cast<T>(0.1) + current * static_cast<T>(0.9);
  if (level > 16) level = 16;
  setLevelDb(static_cast<float>(level), input, false);
  // The panel polls this; the audio thread never posts to the GUI itself.
  m_bLevelsChanged = true;
}

template <typename T, int P>
qelProcessingBus<T>& qelcGenericNative<T, P>::walkChain(int32_t frames) {
  m_busMain.iFrames = frames;
  m_busMain.iChannels = m_iChannels;
  for (int32_t k = 0; k < 2; ++k) m_busMain.buffers[k].borrow(m_work[k].pData, frames);
  // Sized by reserveRoad for every slice; grows only for an unprepared engine.
  m_busA.reserve(frames);
  m_busB.reserve(frames);

  qelProcessingBus<T>* bus = &m_busMain;
  for (Module* module : m_chain) {
    if (!module->isActive()) continue;
    const int32_t role = module->getChainRole();
    if (role == QEL_CHAIN_ROLE_BRANCH_A || role == QEL_CHAIN_ROLE_BRANCH_B) {
      qelProcessingBus<T>& branch = role == QEL_CHAIN_ROLE_BRANCH_A ? m_busA : m_busB;
      branch.iChannels = m_busMain.iChannels;
      for (int32_t k = 0; k < 2; ++k) {
        if (m_busMain.buffers[k].iLength > 0)
          qelRoadBlock::copy(branch.buffers[k].pData, m_busMain.buffers[k].pData, frames);
      }
      bus = &branch;
    } else if (role == QEL_CHAIN_ROLE_MERGE) {
      bus = &m_busMain;
      const int32_t target = m_iChannels == 1 ? 1 : 2;
      adaptChannels(m_busA, target, frames);
      adaptChannels(m_busB, target, frames);
      module->mergeChains(m_busA.buffers, m_busB.buffers, m_busMain.buffers, frames, target);
      m_busMain.iChannels = target;
      continue;
    }
    int32_t wanted = module->getChannels();
    if (m_iChannels == 1) wanted = 1;
    adaptChannels(*bus, wanted, frames);
    module->applyStartRamps(bus->buffers, frames, wanted, true);
    module->process(bus->buffers, frames, wanted);
    module->applyStartRamps(bus->buffers, frames, wanted, false);
    bus->iChannels = wanted;
  }
  return *bus;
}

template <typename T, int P>
void qelcGenericNative<T, P>::processChain(int32_t frames) {
  Lock lock(m_lock);
  if (frames != m_iLastBlockSize) {
    m_iLastBlockSize = frames;
    m_blockSmoothing = qelRoadLimiter<T>::releaseFactor(frames);
  }
  T* c0 = m_iChannels >= 1 ? m_work[0].pData : nullptr;
  T* c1 = m_iChannels >= 2 ? m_work[1].pData : nullptr;

  if (m_bNormalizeInput.load(std::memory_order_relaxed)) levelAutomatically(true, c0, c1, frames);

  // Input level, with the peak of the block as it came in.
  T peak = 0;
  for (T* c : {c0, c1}) {
    if (!c) continue;
    peak = qelRoadBlock::peak(c, frames, peak);
    qelRoadBlock::scale(c, frames, m_inputGain);
  }

  // Absurd input never reaches the modules, the meters or the output: the block goes
  // out silent.
  if (!(peak <= 100)) {
    for (T* c : {c0, c1}) {
      if (c) qelRoadBlock::zero(c, frames);
    }
    return;
  }

  m_dacLevel = smooth(peak, m_dacLevel.load());
  m_inputMeter = smooth(peak * m_inputGain, m_inputMeter.load());
  T outMeter = m_outputMeter.load();
  if (!std::isnormal(outMeter)) {
    outMeter = 0;
    m_outputMeter = outMeter;
  }

  // Idle gate: silence in and a decayed output cost nothing. A NaN counts as below.
  if (!(peak * m_inputGain >= m_idleThreshold) && !(outMeter >= m_idleThreshold)) return;

  qelProcessingBus<T>& last = walkChain(frames);
  if (last.iChannels == 1 && m_iChannels == 2) qelRoadBlock::copy(last.buffers[1].pData, last.buffers[0].pData, frames);
  m_busMain.buffers[0].release();
  m_busMain.buffers[1].release();

  if (m_bNormalizeOutput.load(std::memory_order_relaxed)) levelAutomatically(false, c0, c1, frames);

  T outPeak = 0;
  for (T* c : {c0, c1}) {
    if (!c) continue;
    qelRoadBlock::scale(c, frames, m_outputGain);
    // A module that produced NaN or infinity must not stick in the meters or the limiter.
    qelRoadBlock::sanitize(c, frames);
    outPeak = qelRoadBlock::peak(c, frames, outPeak);
  }
  m_outputMeter = smooth(outPeak, outMeter);

  if (!m_bOutputLimiter.load(std::memory_order_relaxed)) {
    m_limitLamp = 0;
    m_limiterGain = 1;
    return;
  }
  T lamp = m_limitLamp.load();
  qelRoadLimiter<T>::process(c0, c1, frames, outPeak, m_blockSmoothing, m_limiterGain, lamp);
  m_limitLamp = lamp;
}

QEL_ENGINE_MEMBER(void, processChain, (int32_t))
template qelProcessingBus<float>& qelcGenericNative<float, 0>::walkChain(int32_t);
template qelProcessingBus<double>& qelcGenericNative<double, 1>::walkChain(int32_t);
template void qelcGenericNative<float, 0>::levelAutomatically(bool, float*, float*, int32_t);
template void qelcGenericNative<double, 1>::levelAutomatically(bool, double*, double*, int32_t);
