/*
 * Runs a feedback echo and a predelayed tank on each channel. Knob values reach paramStored, which
 * passes the head's knobs to m_tank and turns the echo's into a line length or a plain factor, and
 * processBlock reads only those derived values. OnPrepare has to build the lines before audio can
 * run. After OnUnprepare has freed them, processBlock returns at once and leaves the block as it
 * came.
 */
#include "modules/ambience/fx_02.h"

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"

#include <cstddef>

namespace {

namespace pc = qelParamCode;

// The head's knobs act on the tank; the echo's own follow them.
enum Action : int32_t { kEchoLine = kTankKnobs, kEchoLoop, kEchoLevel };

// The echo time is the module's own code: its lines hold up to two seconds.
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kReverbLength, offsetof(qelFx02State, head.length), kTankLength).startsAt(600.0f),
    qelFloatRow(pc::kReverbAmount, offsetof(qelFx02State, head.wet), kTankWet).startsAt(5.0f),
    qelFloatRow(pc::kPredelay, offsetof(qelFx02State, head.predelay), kTankPredelay).startsAt(25.0f),
    qelFloatRow(pc::kEchoTime, offsetof(qelFx02State, echoTime), kEchoLine)
        .startsAt(370.0f)
        .ranges(0.0f, fx_02<float, 0>::kMaxEchoMs, "ms", "%.1f"),
    qelFloatRow(pc::kEchoFeedback, offsetof(qelFx02State, echoFeedback), kEchoLoop).startsAt(7.0f),
    qelFloatRow(pc::kEchoAmount, offsetof(qelFx02State, echoAmount), kEchoLevel).startsAt(-18.0f),
};

}  // namespace

template <typename T, int P>
fx_02<T, P>::fx_02(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void fx_02<T, P>::writeDefaults() {
  qelFx02State& b = this->m_state;
  // The rows in kParams cover the knobs but none of the filter records, so the filters get their
  // starting settings here.
  b.head.character[0].settings = {340.0f, 6.0f, 0.7f, 0.0f, 2};
  b.head.character[1].settings = {1300.0f, -6.0f, 0.5f, 0.0f, 1};
  b.head.character[2].settings = {3500.0f, 0.0f, 0.5f, 0.0f, 4};
  b.echoFilter.settings = {2100.0f, 0.0f, 0.7f, 0.0f, 4};
  this->writeRowDefaults();
}

template <typename T, int P>
void fx_02<T, P>::rebuildEchoLines() {
  // At 48000 Hz the starting time of 370 ms gives 17760 samples. Lines that do not exist yet are
  // skipped, and OnPrepare sizes them from the stored time.
  const auto n = qelcCharacterTank<T, P>::lineSamples(this->m_state.echoTime, kMaxEchoMs,
                                                      static_cast<T>(this->getSampleRate()));
  for (auto& line : m_echoLine)
    if (line) line->setLength(n);
}

template <typename T, int P>
void fx_02<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "fx_02<float, 0>::OnPrepare" : "fx_02<double, 1>::OnPrepare");
  qelFx02State& b = this->m_state;
  const auto rate = static_cast<T>(this->getSampleRate());
  m_echoFilter.sampleRate = rate;
  m_echoFilter.applySettings(b.echoFilter.settings);
  m_tank.prepare(rate, b.head);
  m_echoState[0] = m_echoState[1] = T(0);
  // The lines must exist before the rows are reapplied, because rebuildEchoLines passes over null
  // ones and they would keep length zero.
  for (auto& line : m_echoLine) line = std::make_unique<qelcDelayline<T, P>>(0);
  this->reapplyRows();  // the echo time's action sizes the lines
}

template <typename T, int P>
void fx_02<T, P>::OnUnprepare() {
  m_tank.releasePredelay();
  for (auto& line : m_echoLine) line.reset();
}

template <typename T, int P>
void fx_02<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  const float v = qelSafeFloat(value);
  // A stored feedback of 7 becomes a loop factor of 0.7, and the knob's top of 10 becomes 1.
  switch (row.action) {
    case kEchoLine: rebuildEchoLines(); break;
    case kEchoLoop:
      // Held to the knob's range in the view: beyond its top the loop would grow without end.
      m_echoFeedback = static_cast<T>(v * 0.1f);
      break;
    case kEchoLevel:
      m_echoGain = static_cast<T>(this->heldLevelGainSingle(v, pc::kEchoAmount));
      break;
    // What remains are the head's three rows, whose actions are qelTankKnob values already.
    default: m_tank.applyKnob(static_cast<qelTankKnob>(row.action), v, static_cast<T>(this->getSampleRate()));
  }
}

template <typename T, int P>
int32_t fx_02<T, P>::addTweakPages(II_miscTweakPages* pages) {
  m_tank.addPages(pages, this->m_state.head);
  return 1;
}

template <typename T, int P>
void fx_02<T, P>::setupFilterTweak(II_miscFilterEditor* editor, int32_t index) {
  // Index 0 to 2 picks a character filter and bindEditor ignores other values, so the echo filter
  // is not reached from here.
  m_tank.bindEditor(editor, index, this->m_state.head);
}

template <typename T, int P>
void fx_02<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  // Channel 0 stands for both channels, since the lines are made and released in pairs.
  if (!m_echoLine[0] || !m_tank.predelay[0]) return;
  const T feedback = m_echoFeedback, echoGain = m_echoGain;
  for (int32_t c = 0; c < channels; ++c) {
    T* x = block[c].pData;
    qelcDelayline<T, P>& echo = *m_echoLine[c];
    qelcDelayline<T, P>& predelay = *m_tank.predelay[c];
    // The kernel carries the filter's running state through the loop. Without the save after it,
    // the next block would not continue from there.
    auto loop = m_echoFilter.biquadKernel(c);
    T s = m_echoState[c];
    for (int32_t n = 0; n < frames; ++n) {
      const T in = x[n];
      // The echo line and the tank input both use s as the previous sample left it, so s may be
      // updated only after u is formed. The tank hears the echo through s, which already contains
      // the feedback factor: at feedback 0 there is no echo, whatever the echo level.
      const T h = loop.step(echo.process(in + s));
      const T u = s * echoGain + predelay.process(in);
      s = feedback * h;
      x[n] = m_tank.mix(in, m_tank.tankStep(c, u, 4, 2, false));
    }
    m_echoState[c] = s;
    m_echoFilter.save(loop, c);
  }
}

// The header declares these two instances extern, and their member code is generated here. Another
// pairing of T and P would need its own line in both places.
template class fx_02<float, 0>;
template class fx_02<double, 1>;

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelFilterRecordAt(offsetof(qelFx02State, echoFilter)),
    qelFilterRecordAt(offsetof(qelFx02State, head) + offsetof(qelTankHead, character), 3, sizeof(qelFilterSettingsSlot)),
};
const std::span<const qelHeldRecord> qelFx02Traits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelFx02Traits::kParamRows = kParams;

void fx_02_register(std::vector<MODULE_CORE_INFO>& cores) {
  fx_02<float, 0>::template registerModel<fx_02>(cores);
}
