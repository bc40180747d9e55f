#pragma once

// What the two tuners share: the note table, the silence switch (code 19), the panel's
// noise button (code 20, which reads false), the reference pitch (code 177) with its
// range, and the preset size rule (a record up to 4 bytes longer is accepted). Traits
// add to the frame's: kNotes, the table's length (96, or 97 with the "-" record).
//
// A reference pitch outside 100 .. 1000 Hz (or NaN) would leave the table without the
// notes the tuners measure: code 177 refuses it, and a stored one acts as 440 Hz when
// preparing (with a log line); the record keeps what it holds.

#include "framework/qelLog.h"
#include "framework/qelNumeric.h"
#include "modules/qelcModelFrame.h"
#include "modules/utility/qelTunerNoteTable.h"

#include <cstdint>

template <typename T, int P, typename Traits>
class qelcTunerBase : public qelcModelFrame<T, P, Traits> {
  using Frame = qelcModelFrame<T, P, Traits>;

 public:
  static constexpr int32_t kNotes = Traits::kNotes;
  static constexpr int32_t kCodeSilence = 19;
  static constexpr int32_t kCodeNoise = 20;
  static constexpr int32_t kCodeReference = 177;

  explicit qelcTunerBase(II_miscEngineServices& engine) : Frame(engine) {}

  bool isChunkSizeAccepted(int32_t n) override { return n <= this->getChunkSize() + 4; }

  const qelTunerNote* noteTable() const { return m_noteTable; }
  bool silenced() const { return m_bSilence; }

 protected:
  // Codes 19 and 177 (and 20 when the tuner accepts it): true when handled, with the result.
  bool setShared(int32_t code, float value, bool on, int32_t* result) {
    if (code == kCodeSilence) {
      this->m_state.iSilence = on ? QEL_SWITCH_ON : QEL_SWITCH_OFF;
      m_bSilence = on;
      *result = 1;
      return true;
    }
    if (code == kCodeReference) {
      const double reference = static_cast<double>(value);
      *result = qelTunerReferenceUsable(reference) ? 1 : 0;
      if (*result == 1) {
        this->m_state.dReferenceA = reference;
        qelBuildTunerNotes(m_noteTable, kNotes, reference);
      }
      return true;
    }
    return false;
  }

  // Codes 19, 20 and 177: true when handled, with the result.
  bool getShared(int32_t code, float* value, bool* on, int32_t* result) {
    switch (code) {
      case kCodeSilence:
        *on = qelIsOn(this->m_state.iSilence);
        *result = 1;
        return true;
      case kCodeNoise:
        *on = false;
        *result = 1;
        return true;
      case kCodeReference:
        *value = static_cast<float>(this->m_state.dReferenceA);
        *result = 0;
        return true;
      default:
        return false;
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
    this->setBool(kCodeSilence, qelIsOn(this->m_state.iSilence));
  }

  qelTunerNote m_noteTable[kNotes] = {};  // empty until the first prepare
  bool m_bSilence = false;                // follows the switch word
};
