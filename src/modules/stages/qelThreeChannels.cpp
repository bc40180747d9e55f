/*
 * Routes shared knobs to the fields of the selected channels, using byte offsets from the model's
 * layout. findRow turns a code into a row, which set and get then act on. The record's switch
 * words decide where knobs go, while the flags behind active() change only in select, so a record
 * filled another way needs its switch re-sent before the two agree.
 */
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

}  // namespace

const qelParamRow* qelThreeChannels::findRow(int32_t code) { return qelFindParam(kThreeChannelRows, code); }

bool qelThreeChannels::isOn(const void* record, int channel) const {
  return qelIsOn(readWord(record, m_layout.word[channel]));
}

// Switching any channel off clears all three: select(record, kAmpCrunch, false) also drops clean,
// after which knobs store nothing and read 0.
void qelThreeChannels::select(void* record, int channel, bool on) {
  auto* bytes = static_cast<unsigned char*>(record);
  for (int k = kAmpClean; k < kAmpChannels; ++k) {
    const int32_t word = k == channel && on ? QEL_SWITCH_ON : QEL_SWITCH_OFF;
    std::memcpy(bytes + m_layout.word[k], &word, 4);
    m_active[k] = k == channel && on;
  }
}

int32_t qelThreeChannels::fieldOf(int32_t action, int channel) const {
  const auto stack = [&](size_t field) { return m_layout.tonestack[channel] + static_cast<int32_t>(field); };
  switch (action) {
    case kChannelBass: return stack(offsetof(qelTonestackSettings, fBass));
    case kChannelMid: return stack(offsetof(qelTonestackSettings, fMid));
    case kChannelTreble: return stack(offsetof(qelTonestackSettings, fTreble));
    case kChannelGain: return m_layout.gain[channel];
    case kChannelVolume: return m_layout.volume[channel];
    default: return -1;
  }
}

void qelThreeChannels::set(void* record, const qelParamRow& r, float value, bool on) {
  if (r.isSwitch) {
    select(record, r.action, on);
    return;
  }
  for (int k = kAmpClean; k < kAmpChannels; ++k) {
    const int32_t at = fieldOf(r.action, k);
    // An offset of -1 marks a channel without this knob; skipping it keeps the write inside the
    // record.
    if (at >= 0 && isOn(record, k)) std::memcpy(static_cast<unsigned char*>(record) + at, &value, 4);
  }
}

// Writes just one output, on for a switch or value for a knob; the other keeps what it held.
void qelThreeChannels::get(const void* record, const qelParamRow& r, float* value, bool* on) const {
  if (r.isSwitch) {
    *on = isOn(record, r.action);
    return;
  }
  *value = 0.0f;
  for (int k = kAmpClean; k < kAmpChannels; ++k) {
    const int32_t at = fieldOf(r.action, k);
    if (at < 0 || !isOn(record, k)) continue;
    float stored;
    std::memcpy(&stored, static_cast<const unsigned char*>(record) + at, 4);
    *value = qelSafeFloat(stored);
  }
}
