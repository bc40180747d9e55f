#pragma once

// A model's rows as its stored controls are held through them (qelHeldControl.h): the
// range of a code is the one its row describes, the stock table's for a stock code unless
// the row keeps its own. The frame hands its rows over in this form to the shared pieces
// that hold for several models (an output level, a level adjust, the RMS compressors'
// controls), so every hold reads the row and none restates a range. A code without a row,
// or a free code whose row gives no range, throws (std::out_of_range, naming the owner
// and the code). The ranges come from the rows' prepared set (qelPreparedParams.h): no hold
// searches the stock table.

#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"
#include "modules/qelPreparedParams.h"

#include <cstdint>
#include <memory>
#include <span>

class qelHeldRows {
 public:
  // owner (the module's type) names the module in the message of a code without a range.
  // Prepares a set of its own from rows (allocates: not for the audio thread).
  qelHeldRows(std::span<const qelParamRow> rows, const char* owner)
      : m_own(std::make_shared<const qelPreparedParams>(rows, owner)), m_set(m_own.get()) {}
  // Reads a prepared set the caller keeps alive (a model's, qelcModelFrame).
  explicit qelHeldRows(const qelPreparedParams& set) : m_set(&set) {}

  // The range a control of code can set.
  qelControlRange rangeOf(int32_t code) const { return m_set->rangeOf(code); }
  // The same range in the form the record keeps it (a scaled row's value times its
  // factor, a complement's 100 minus it), from the least value the row stores up
  // (.storesAtLeast).
  qelControlRange storedRangeOf(int32_t code) const { return m_set->storedRangeOf(code); }

  float control(float stored, int32_t code) const { return qelHeldControl(stored, rangeOf(code)); }
  float level(float storedDb, int32_t code) const { return qelHeldLevel(storedDb, rangeOf(code)); }
  template <typename T>
  T levelGain(float storedDb, int32_t code) const {
    return qelHeldLevelGain<T>(storedDb, rangeOf(code));
  }
  // A knob's stored value as the position of its pot: held to the knob's range, 0 at the
  // range's low end and 1 at its high end (a knob of 0..10 at 5 stands at 0.5).
  float position(float stored, int32_t code) const {
    const qelControlRange r = rangeOf(code);
    return (qelHeldControl(stored, r) - r.lo) / (r.hi - r.lo);
  }
  // The same pot wired the other way round: 1 at the knob's low end, 0 at its high end.
  float reversedPosition(float stored, int32_t code) const {
    const qelControlRange r = rangeOf(code);
    return (r.hi - qelHeldControl(stored, r)) / (r.hi - r.lo);
  }
  // A value as the record keeps it, held to storedRangeOf(code).
  float stored(float stored, int32_t code) const { return qelHeldControl(stored, storedRangeOf(code)); }

 private:
  std::shared_ptr<const qelPreparedParams> m_own;
  const qelPreparedParams* m_set;
};
