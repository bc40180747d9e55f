#pragma once

// The channel selector of the maker's three-channel amplifiers (clean, crunch and a
// lead or ultra channel): one switch word per channel in the record and one flag per
// channel in the model. A channel switch clears the other two words and flags and sets
// its own from the switch; the channel knobs (the tone controls, the gain and the
// volume) write the field of every selected channel and read back the last one.
// kThreeChannelRows describes those codes; a model looks a code up there before its
// own table and hands the row to set or get.

#include "engine/qelParamCodes.h"
#include "modules/qelParamTable.h"

#include <array>
#include <cstddef>
#include <cstdint>

enum qelAmpChannel : int32_t { kAmpClean, kAmpCrunch, kAmpDrive, kAmpChannels };

// Byte offsets of each channel's fields in the model's record, by qelAmpChannel.
struct qelThreeChannelLayout {
  int32_t word[kAmpChannels];
  int32_t tonestack[kAmpChannels];  // qelTonestackSettings
  int32_t gain[kAmpChannels];       // the first gain knob
  int32_t volume[kAmpChannels];     // the second gain knob; -1 where the channel has none
};

// The actions of the selector's rows: a channel switch (its channel's number) or one
// knob of the selected channels. A model numbers its own actions from
// kThreeChannelActions on.
enum qelThreeChannelAction : int32_t {
  kSelectClean = kAmpClean,
  kSelectCrunch = kAmpCrunch,
  kSelectDrive = kAmpDrive,
  kChannelBass,
  kChannelMid,
  kChannelTreble,
  kChannelGain,
  kChannelVolume,
  kThreeChannelActions,
};

// A row the selector keeps itself: the code, its kind and its action.
constexpr qelParamRow qelThreeChannelRow(int32_t code, qelThreeChannelAction action) {
  return {code, action <= kSelectDrive, {0, 0}, 1.0f, action, qelParamStore::kByModel};
}

// The codes the selector keeps, the channel switches first, by channel; the tone
// controls answer the amp codes as their second codes.
inline constexpr qelParamRow kThreeChannelRows[] = {
    qelThreeChannelRow(qelParamCode::kThreeChannelClean, kSelectClean),
    qelThreeChannelRow(qelParamCode::kThreeChannelCrunch, kSelectCrunch),
    qelThreeChannelRow(qelParamCode::kThreeChannelDrive, kSelectDrive),
    qelThreeChannelRow(qelParamCode::kBass, kChannelBass).alsoAnswers(qelParamCode::kAmpBass),
    qelThreeChannelRow(qelParamCode::kMid, kChannelMid).alsoAnswers(qelParamCode::kAmpMid),
    qelThreeChannelRow(qelParamCode::kTreble, kChannelTreble).alsoAnswers(qelParamCode::kAmpTreble),
    qelThreeChannelRow(qelParamCode::kGain1, kChannelGain),
    qelThreeChannelRow(qelParamCode::kGain2, kChannelVolume),
};
// reapply re-sends the switch of channel k as row k.
static_assert(kThreeChannelRows[kAmpClean].action == kSelectClean &&
              kThreeChannelRows[kAmpCrunch].action == kSelectCrunch &&
              kThreeChannelRows[kAmpDrive].action == kSelectDrive);

// What a model's defaults give the selector's codes: the selected channel and its knobs.
struct qelThreeChannelStarts {
  qelAmpChannel channel;
  float bass, mid, treble, gain, volume;
};

// A model's whole table: its own rows, then the selector's with the model's defaults.
template <size_t N>
constexpr std::array<qelParamRow, N + std::size(kThreeChannelRows)> qelThreeChannelTable(
    const qelParamRow (&own)[N], const qelThreeChannelStarts& starts) {
  std::array<qelParamRow, N + std::size(kThreeChannelRows)> rows{};
  for (size_t i = 0; i < N; ++i) rows[i] = own[i];
  for (size_t k = 0; k < std::size(kThreeChannelRows); ++k) {
    const qelParamRow& r = kThreeChannelRows[k];
    float start = 0.0f;
    switch (r.action) {
      case kChannelBass: start = starts.bass; break;
      case kChannelMid: start = starts.mid; break;
      case kChannelTreble: start = starts.treble; break;
      case kChannelGain: start = starts.gain; break;
      case kChannelVolume: start = starts.volume; break;
      default: start = r.action == starts.channel ? 1.0f : 0.0f; break;
    }
    rows[N + k] = r.startsAt(start);
  }
  return rows;
}

class qelThreeChannels {
 public:
  explicit qelThreeChannels(const qelThreeChannelLayout& layout) : m_layout(layout) {}

  // The selector's row of a code, or null.
  static const qelParamRow* findRow(int32_t code);

  bool active(int channel) const { return m_active[channel]; }
  bool isOn(const void* record, int channel) const;

  void select(void* record, int channel, bool on);
  // A row of kThreeChannelRows: a switch selects its channel, a knob stores value into
  // every selected channel's field.
  void set(void* record, const qelParamRow& row, float value, bool on);
  // A switch reads its channel's word; a knob reads 0, then the safe value of each
  // selected channel's field in the order clean, crunch, drive (the last wins).
  void get(const void* record, const qelParamRow& row, float* value, bool* on) const;

  // The codes a preparation re-sends, clean first, each read afresh after the one
  // before: the first word found on wins. setBool(code, true) is the model's own setter.
  template <typename SetBool>
  void reapply(const void* record, SetBool&& setBool) const {
    for (int k = kAmpClean; k < kAmpChannels; ++k)
      if (isOn(record, k)) setBool(kThreeChannelRows[k].code, true);
  }

 private:
  // The field a knob action addresses in channel k, or -1.
  int32_t fieldOf(int32_t action, int channel) const;

  const qelThreeChannelLayout& m_layout;
  bool m_active[kAmpChannels] = {};
};
