#include "modules/stages/qelThreeChannels.h"

#include "dsp/tonestack/qelTonestackSettings.h"
#include "framework/qelNumeric.h"

#include <cstddef>
#include <cstring>

namespace {

int32_t readWord(const void* record, int32_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, 4);
  return v;
}

bool isKnobCode(int32_t code) {
  return (code >= 1 && code <= 3) || (code >= 244 && code <= 246) || code == 106 || code == 107;
}

}  // namespace

int qelThreeChannels::channelOfCode(int32_t code) {
  switch (code) {
    case 182: return kAmpClean;
    case 181: return kAmpCrunch;
    case 180: return kAmpDrive;
    default: return -1;
  }
}

bool qelThreeChannels::isOn(const void* record, int channel) const {
  return qelIsOn(readWord(record, m_layout.word[channel]));
}

void qelThreeChannels::select(void* record, int channel, bool on) {
  auto* bytes = static_cast<unsigned char*>(record);
  for (int k = kAmpClean; k < kAmpChannels; ++k) {
    const int32_t word = k == channel && on ? QEL_SWITCH_ON : QEL_SWITCH_OFF;
    std::memcpy(bytes + m_layout.word[k], &word, 4);
    m_active[k] = k == channel && on;
  }
}

int32_t qelThreeChannels::fieldOf(int32_t code, int channel) const {
  const auto stack = [&](size_t field) { return m_layout.tonestack[channel] + static_cast<int32_t>(field); };
  switch (code) {
    case 1:
    case 244: return stack(offsetof(qelTonestackSettings, fBass));
    case 2:
    case 245: return stack(offsetof(qelTonestackSettings, fMid));
    case 3:
    case 246: return stack(offsetof(qelTonestackSettings, fTreble));
    case 106: return m_layout.gain[channel];
    case 107: return m_layout.volume[channel];
    default: return -1;
  }
}

bool qelThreeChannels::storeKnob(void* record, int32_t code, float value) const {
  if (!isKnobCode(code)) return false;
  for (int k = kAmpClean; k < kAmpChannels; ++k) {
    const int32_t at = fieldOf(code, k);
    if (at >= 0 && isOn(record, k)) std::memcpy(static_cast<unsigned char*>(record) + at, &value, 4);
  }
  return true;
}

bool qelThreeChannels::readKnob(const void* record, int32_t code, float* value) const {
  if (!isKnobCode(code)) return false;
  *value = 0.0f;
  for (int k = kAmpClean; k < kAmpChannels; ++k) {
    const int32_t at = fieldOf(code, k);
    if (at < 0 || !isOn(record, k)) continue;
    float stored;
    std::memcpy(&stored, static_cast<const unsigned char*>(record) + at, 4);
    *value = qelSafeFloat(stored);
  }
  return true;
}
