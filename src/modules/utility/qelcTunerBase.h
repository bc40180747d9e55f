#pragma once

// What the two tuners share: the note table, the silence switch, the panel's noise
// button (which reads false), the reference pitch with its range, and the preset size
// rule (a record up to 4 bytes longer is accepted). Traits add to the frame's: kNotes,
// the table's length (96, or 97 with the "-" record). Each tuner's parameter table
// begins with the rows of qelTunerRows.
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

// The rows both tuners' tables begin with; both records share the head they point into.
namespace qelTunerRows {
// The shared actions; a tuner numbers its own from kFirstOwnAction on.
enum Action : int32_t { kSilence, kNoise, kReference, kFirstOwnAction };
inline constexpr qelParamRow kSilenceRow{qelParamCode::kTunerSilence, true,
                                         {offsetof(qelTunerState, iSilence), offsetof(qelTunerState, iSilence)},
                                         1.0f, kSilence};
inline constexpr qelParamRow kNoiseRow{qelParamCode::kTunerNoise, true, {0, 0}, 1.0f, kNoise, qelParamStore::kByModel};
inline constexpr qelParamRow kReferenceRow{qelParamCode::kTunerReference, false, {0, 0}, 1.0f, kReference,
                                           qelParamStore::kByModel};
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
  // The silence and the reference rows: the setter's answer (the noise row is the tuner's).
  int32_t setShared(const qelParamRow& row, float value, bool on) {
    if (row.action == qelTunerRows::kSilence) {
      qelStoreParam(&this->m_state, row, 0, value, on);
      m_bSilence = on;
      return 1;
    }
    const double reference = static_cast<double>(value);
    if (!qelTunerReferenceUsable(reference)) return 0;
    this->m_state.dReferenceA = reference;
    qelBuildTunerNotes(m_noteTable, kNotes, reference);
    return 1;
  }

  // The shared rows: the getter's answer.
  int32_t getShared(const qelParamRow& row, float* value, bool* on) {
    switch (row.action) {
      case qelTunerRows::kSilence:
        qelReadParam(&this->m_state, row, 0, value, on);
        return 1;
      case qelTunerRows::kNoise:
        *on = false;
        return 1;
      default:
        *value = static_cast<float>(this->m_state.dReferenceA);
        return 0;
    }
  }

  // The table from the stored reference pitch, and the silence switch re-applied.
  void prepareShared() {
    double reference = this->m_state.dReferenceA;
    if (!qelTunerReferenceUsable(reference)) {
      qelLog(__FILE__, __LINE__, QEL_LOG_WARNING, "%s: stored reference pitch %g Hz is unusable, tuning to %g Hz",
             Traits::kTypeName, reference, QEL_TUNER_REFERENCE_DEFAULT);
      reference = QEL_TUNER_REFERENCE_DEFAULT;
    }
    qelBuildTunerNotes(m_noteTable, kNotes, reference);
    this->setBool(qelParamCode::kTunerSilence, qelIsOn(this->m_state.iSilence));
  }

  qelTunerNote m_noteTable[kNotes] = {};  // empty until the first prepare
  bool m_bSilence = false;                // follows the switch word
};
