#pragma once

// What the two tuners share: the note table, the silence switch, the panel's noise
// button (which reads false), the reference pitch with its range, and the preset size
// rule (a record up to 4 bytes longer is accepted). Traits add to the frame's: kNotes,
// the table's length (96, or 97 with the "-" record). Both tuners hand over the rows of
// qelTunerRows; each answers its readings and notes itself.
//
// A reference pitch outside 100 .. 1000 Hz (or NaN) would leave the table without the
// notes the tuners measure: the reference refuses it, and a stored one acts as 440 Hz
// when preparing (with a log line); the record keeps what it holds.

#include "engine/qelParamCodes.h"
#include "framework/qelLog.h"
#include "framework/qelNumeric.h"
#include "modules/qelParamTable.h"
#include "modules/qelcModelFrame.h"
#include "modules/utility/qelTunerNoteTable.h"
#include "modules/utility/qelTunerState.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The rows both tuners hand over: the silence switch (the one the frame answers), the
// panel's noise button and the reference pitch; both records share the head they point
// into. The readings and the notes are each tuner's own.
namespace qelTunerRows {
inline constexpr qelParamRow kRows[] = {
    qelSwitchRow(qelParamCode::kTunerSilence, offsetof(qelTunerState, iSilence), 0).startsOn(false),
    qelSwitchRow(qelParamCode::kTunerNoise, 0, 0, qelParamStore::kByModel),
    // The pitches the note table can be built from; the record starts at 440 Hz, which
    // the getter writes but answers 0 for.
    qelFloatRow(qelParamCode::kTunerReference, offsetof(qelTunerState, dReferenceA), 0, qelParamStore::kByModel)
        .ranges(static_cast<float>(QEL_TUNER_REFERENCE_MIN), static_cast<float>(QEL_TUNER_REFERENCE_MAX), "Hz",
                "%.0f"),
};
inline constexpr size_t kFrameRows = 1;  // the silence switch
static_assert(offsetof(qelTunerState, iSilence) == offsetof(qelMultiTunerState, iSilence));
static_assert(offsetof(qelTunerState, dReferenceA) == offsetof(qelMultiTunerState, dReferenceA));
}  // namespace qelTunerRows

template <typename T, int P, typename Traits>
class qelcTunerBase : public qelcModelFrame<T, P, Traits> {
  using Frame = qelcModelFrame<T, P, Traits>;

 public:
  static constexpr int32_t kNotes = Traits::kNotes;

  explicit qelcTunerBase(II_miscEngineServices& engine) : Frame(engine) {}

  bool isChunkSizeAccepted(int32_t n) override { return n <= this->getChunkSize() + 4; }

  const qelTunerNote* noteTable() const { return m_noteTable; }
  bool silenced() const { return m_bSilence; }

 protected:
  std::span<const qelParamRow> ownParamRows() const override {
    return std::span(qelTunerRows::kRows).first(qelTunerRows::kFrameRows);
  }
  void paramStored(const qelParamRow& /*silence*/, float, int32_t, bool on) override { m_bSilence = on; }

  // The reference pitch: refused outside the usable range, else kept and the table rebuilt.
  int32_t setOtherValue(int32_t code, float value, int32_t, bool) override {
    if (code != qelParamCode::kTunerReference) return 0;
    const double reference = static_cast<double>(value);
    if (!qelTunerReferenceUsable(reference)) return 0;
    this->m_state.dReferenceA = reference;
    qelBuildTunerNotes(m_noteTable, kNotes, reference);
    return 1;
  }

  // The noise button reads off; the reference pitch is written but answers 0.
  int32_t getOtherValue(int32_t code, float* value, int32_t*, bool* on) override {
    if (code == qelParamCode::kTunerNoise) {
      *on = false;
      return 1;
    }
    if (code == qelParamCode::kTunerReference) *value = static_cast<float>(this->m_state.dReferenceA);
    return 0;
  }

  // The table from the stored reference pitch, and the rows' actions (the silence switch).
  void prepareShared() {
    double reference = this->m_state.dReferenceA;
    if (!qelTunerReferenceUsable(reference)) {
      qelLog(__FILE__, __LINE__, QEL_LOG_WARNING, "%s: stored reference pitch %g Hz is unusable, tuning to %g Hz",
             Traits::kTypeName, reference, QEL_TUNER_REFERENCE_DEFAULT);
      reference = QEL_TUNER_REFERENCE_DEFAULT;
    }
    qelBuildTunerNotes(m_noteTable, kNotes, reference);
    this->reapplyRows();
  }

  qelTunerNote m_noteTable[kNotes] = {};  // empty until the first prepare
  bool m_bSilence = false;                // follows the switch word
};
