/*
 * Runs samples in place through one tone-stack object that is fed from the settings record. A
 * stored knob value arrives in paramStored and goes straight to the stack, while prepare hands
 * over the whole record, first in the constructor and again in OnPrepare. The tweak page and the
 * editor receive a pointer to that same record.
 */
#include "modules/utility/utl_tonestack.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTonestackEditor.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelParamTable.h"

#include <cstddef>
#include <span>

namespace {
namespace pc = qelParamCode;

// The controls; the action is the control's number on the stack.
constexpr float kStart = utl_tonestack<float, 0>::kDefaultControl;
// The offsets count from the nested tonestack settings, not from the whole state, so paramRecord
// must keep returning the address of that nested record.
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kBass, offsetof(qelTonestackSettings, fBass), 1).startsAt(kStart),
    qelFloatRow(pc::kMid, offsetof(qelTonestackSettings, fMid), 2).startsAt(kStart),
    qelFloatRow(pc::kTreble, offsetof(qelTonestackSettings, fTreble), 3).startsAt(kStart),
};

template <int P>
const char* prepareScope() {
  return P == 0 ? "utl_tonestack<float, 0>::OnPrepare" : "utl_tonestack<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
utl_tonestack<T, P>::utl_tonestack(II_miscEngineServices& engine) : Frame(engine) {
  // The defaults come first because prepare reads the record they fill.
  writeDefaults();
  // A knob turned before the first prepare then designs at a defined rate.
  m_stack.prepare(static_cast<T>(44100), this->m_state.tonestack);
}

template <typename T, int P>
void utl_tonestack<T, P>::writeDefaults() {
  qelTonestackSettings& s = this->m_state.tonestack;
  // No row covers these two fields, so writeRowDefaults would leave them unset.
  s.fReserved = kDefaultControl;
  s.iType = kDefaultType;
  this->writeRowDefaults();
}

template <typename T, int P>
void utl_tonestack<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  m_stack.prepare(static_cast<T>(this->getSampleRate()), this->m_state.tonestack);
}

template <typename T, int P>
void* utl_tonestack<T, P>::paramRecord() { return &this->m_state.tonestack; }

template <typename T, int P>
void utl_tonestack<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  // Only the stack gets the cleaned value; the record is not touched here.
  const float safe = qelSafeFloat(value);
  switch (row.action) {
    case 1: m_stack.setControl1(safe); break;
    case 2: m_stack.setControl2(safe); break;
    // Action 3, treble, lands here, and so would a row added with a new action number.
    default: m_stack.setControl3(safe); break;
  }
}

template <typename T, int P>
int32_t utl_tonestack<T, P>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  pages->addTonestack(&this->m_state.tonestack, "Tonestack", 0, -1, -1);
  pages->nextColumn();
  return 1;
}

template <typename T, int P>
void utl_tonestack<T, P>::setupTonestackTweak(II_miscTonestackEditor* editor, int32_t) {
  if (editor != nullptr) editor->set(&this->m_state.tonestack);
}

template <typename T, int P>
void utl_tonestack<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  // The channel index goes along with each sample, so a single stack object serves every channel.
  for (int32_t c = 0; c < channels; ++c) {
    T* x = block[c].pData;
    for (int32_t i = 0; i < frames; ++i) x[i] = m_stack.process(x[i], c);
  }
}

const std::span<const qelParamRow> qelTonestackModuleTraits::kParamRows = kParams;

void utl_tonestack_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelTonestackModuleTraits>::registerModel<utl_tonestack>(cores);
}

// The header declares both instantiations extern, so they have to be emitted here or users of the
// class fail to link.
template class utl_tonestack<float, 0>;
template class utl_tonestack<double, 1>;
