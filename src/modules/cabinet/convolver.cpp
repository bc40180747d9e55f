#include "modules/cabinet/convolver.h"

#include "convolver/qelImpulseFormat.h"
#include "engine/qelParamCodes.h"
#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "framework/qelUtf32Field.h"
#include "modules/cabinet/qelImpulseName.h"
#include "modules/cabinet/qelSpeakerRun.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <new>

namespace {

namespace pc = qelParamCode;

// What a new value sets going: the impulse reloaded (the half-rate switch first sets
// the rate it loads at), a shelf redesigned, a stress table rebuilt, or nothing until
// the next load (the relative-path switch).
enum Action : int32_t { kDownsample, kNextLoad, kReload, kBassGain, kTrebleGain, kStressA, kStressB };

// The three switches are the module's own codes.
constexpr qelParamRow kParams[] = {
    qelSwitchRow(pc::kForceDownsampling, offsetof(qelCabinetSettings, iForceDownsampling), kDownsample)
        .startsOn(false)
        .ranges(0.0f, 1.0f, "", "%.0f"),
    qelSwitchRow(pc::kRelativePath, offsetof(qelCabinetSettings, iRelativePath), kNextLoad)
        .startsOn(true)
        .ranges(0.0f, 1.0f, "", "%.0f"),
    qelSwitchRow(pc::kHiRes, offsetof(qelCabinetSettings, iHiRes), kReload).startsOn(false).ranges(0.0f, 1.0f, "", "%.0f"),
    qelFloatRow(pc::kBassAdjust, offsetof(qelCabinetSettings, fBass), kBassGain).startsAt(0.0f),
    qelFloatRow(pc::kTrebleAdjust, offsetof(qelCabinetSettings, fTreble), kTrebleGain).startsAt(0.0f),
    qelFloatRow(pc::kStressA, offsetof(qelCabinetSettings, fTypeA), kStressA).startsAt(1.2f),
    qelFloatRow(pc::kStressB, offsetof(qelCabinetSettings, fTypeB), kStressB).startsAt(2.4f),
};

constexpr size_t kMaxNameCharacters = 255;
constexpr float kMinCorner = 10.0f;

template <int P>
const char* scopeName(bool prepare) {
  if constexpr (P == 0) return prepare ? "convolver<float, 0>::OnPrepare" : "convolver<float, 0>::loadDefaultCabinet";
  return prepare ? "convolver<double, 1>::OnPrepare" : "convolver<double, 1>::loadDefaultCabinet";
}

// Every occurrence of what in text replaced by with.
std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// What a failed load leaves playing, when the panel does not show it: the impulse kept in
// the place of a program's missing one, or none. With none the cabinet convolves nothing,
// and what it passes on sounds like no speaker: the user is told, not left to guess.
std::string whatPlays(const std::string& playing, bool gone, const std::string& stored) {
  const std::string passesOn =
      "passes the sound on unfiltered, at a level no impulse sets, until another impulse is loaded.";
  // Appended piece by piece: GCC 12 at -O3 takes "\n" + std::string&& for an overlap.
  std::string text;
  if (gone) {
    text.append("\n").append(playing.empty() ? std::string("No impulse plays") : playing + " plays");
    text.append(" in its place; the program still names ").append(stored).append(".");
  }
  if (playing.empty()) text.append(gone ? "\nThe cabinet " : "\nNo impulse plays: the cabinet ").append(passesOn);
  return text;
}

// A corner that is not a usable frequency (0, denormal, not finite, below 10 Hz) gets its default.
void repairCorner(float& corner, float fallback) {
  if (!(corner >= kMinCorner) || std::isinf(corner)) corner = fallback;
}

}  // namespace

template <typename T, int P>
const std::vector<typename convolver<T, P>::Rename>& convolver<T, P>::renameTable() {
  static const std::vector<Rename> table = {
      {"sm57", "sx57"},     {"SM57", "sx57"},   {"md441", "mdx441"}, {"m160", "mx160"},
      {"at4050", "atx4050"}, {"sm7", "sx7"},    {"c414", "cx414"},   {"u87", "ux87"},
      {"bm3", "bmx3"},      {"md421", "mdx421"}, {"NT2A", "nt2ax"},  {"nt2a", "nt2ax"},
  };
  return table;
}

template <typename T, int P>
convolver<T, P>::convolver(II_miscEngineServices& engine)
    : Frame(engine), m_bassFilter(1, T(44100)), m_trebleFilter(1, T(44100)) {
  writeDefaults();
}

template <typename T, int P>
convolver<T, P>::~convolver() = default;

template <typename T, int P>
void convolver<T, P>::writeDefaults() {
  qelStringToUtf32Buffer("Default 4x12.ewav", m_state.szImpulseFile, sizeof m_state.szImpulseFile);
  m_state.iSpare1 = 0;
  m_state.iSpare2 = 0;
  m_state.fBassFrequency = 80.0f;
  m_state.fTrebleFrequency = 4150.0f;
  m_state.fSpareFrequency1 = 7000.0f;
  m_state.fSpareFrequency2 = 80.0f;
  this->writeRowDefaults();
}

template <typename T, int P>
std::string convolver<T, P>::impulseName() const {
  std::string name;
  qelUtf32BufferToString(name, m_state.szImpulseFile, sizeof m_state.szImpulseFile);
  return name;
}

template <typename T, int P>
void convolver<T, P>::OnPrepare() {
  QEL_SCOPE(scopeName<P>(true));
  m_bDownsample = qelIsOn(m_state.iForceDownsampling);
  repairCorner(m_state.fBassFrequency, 80.0f);
  repairCorner(m_state.fTrebleFrequency, 4150.0f);
  repairCorner(m_state.fSpareFrequency1, 7000.0f);
  repairCorner(m_state.fSpareFrequency2, 80.0f);
  loadImpulse();
  setupToneFilters();
  // The stresses alone: the other rows' actions load the impulse again, which this step did.
  this->reapply(pc::kStressA);
  this->reapply(pc::kStressB);
}

template <typename T, int P>
void convolver<T, P>::OnUnprepare() {
  m_pConvolver.reset();
}

template <typename T, int P>
std::string convolver<T, P>::findImpulsePath() {
  const bool relative = qelIsOn(m_state.iRelativePath);
  const std::string name = impulseName();
  const std::string path = qelComposeImpulsePath(name, "/impulses/", relative);
  if (qelIsRegularFile(path)) return path;
  QEL_LOG(QEL_LOG_WARNING, "Speaker IR file does not exist: %s", path.c_str());
  // Each row on its own, inside the stored name only: the folders above it keep their names.
  for (const Rename& row : renameTable()) {
    if (name.find(row.oldName) == std::string::npos) continue;
    const std::string renamed = replaceAll(name, row.oldName, row.newName);
    const std::string candidate = qelComposeImpulsePath(renamed, "/impulses/", relative);
    if (!qelIsRegularFile(candidate)) continue;
    // A longer microphone name may no longer fit the field: storing it cut would name another file.
    if (nameRefused(renamed)) continue;
    QEL_LOG(QEL_LOG_WARNING, "Found file: %s", candidate.c_str());
    qelStringToUtf32Buffer(renamed, m_state.szImpulseFile, sizeof m_state.szImpulseFile);
    return candidate;
  }
  return path;
}

template <typename T, int P>
bool convolver<T, P>::nameRefused(const std::string& name) {
  // A name that does not fit is refused whole: a cut name would load another file.
  const size_t zero = name.find('\0');
  if (zero != std::string::npos) {
    const std::string shown = name.substr(0, zero);
    QEL_LOG(QEL_LOG_ERROR, "Impulse name with a zero character refused: %s", shown.c_str());
    this->getEngine().postMessage(kQelBoxOkError,
                                  "The impulse name\n" + shown + "\nmay not contain a zero character.");
    return true;
  }
  const size_t characters = qelUtf8Length(name);
  if (characters > kMaxNameCharacters) {
    QEL_LOG(QEL_LOG_ERROR, "Impulse name of %zu characters refused", characters);
    this->getEngine().postMessage(kQelBoxOkError, "The impulse name\n" + name + "\nis longer than 255 characters.");
    return true;
  }
  return false;
}

template <typename T, int P>
void convolver<T, P>::keepPlayingName() {
  if (m_playing.restore(m_state.szImpulseFile, sizeof m_state.szImpulseFile, m_state.iRelativePath))
    this->refreshGUI();
}

template <typename T, int P>
void convolver<T, P>::loadImpulse() {
  const std::string name = impulseName();
  if (qelHasParentComponent(name)) {
    QEL_LOG(QEL_LOG_ERROR, "Impulse name refused: %s", name.c_str());
    this->getEngine().postMessage(kQelBoxOkError, "The impulse name " + name + "\nmay not contain \"..\".");
    keepPlayingName();
    return;
  }
  // A field from a preset that holds 256 characters has no terminator.
  if (nameRefused(name)) {
    keepPlayingName();
    return;
  }
  const std::string path = findImpulsePath();
  const float trim = qelIsOn(m_state.iHiRes) ? -48.0f : -32.0f;
  const float rate = m_bDownsample ? this->getSampleRate() * 0.5f : this->getSampleRate();
  // The new impulse is complete before the old one goes; a failed load keeps the old.
  std::unique_ptr<qelcConvolver<T, P>> loaded;
  try {
    loaded = std::make_unique<qelcConvolver<T, P>>(path, rate, trim);
  } catch (const std::bad_alloc&) {
    QEL_LOG(QEL_LOG_ERROR, "Out of memory while loading the impulse file %s", path.c_str());
    keepPlayingName();
    m_report.failed(this->getEngine(), path,
                    {qelImpulseFormat::namingLine(path) + "\nThere is not enough memory to load it." +
                     whatPlays(impulsePlays() ? impulseName() : std::string(), false, std::string())});
    return;
  }
  if (!loaded->failure().empty()) {
    // A name the chain or program brought (not one just picked) whose file is gone: the
    // user hears what plays now, and that the name stays where it was stored.
    std::error_code ec;
    const bool gone = !m_bNamePicked && !std::filesystem::exists(path, ec);
    const std::string stored = impulseName();
    const bool plays = impulsePlays();
    if (plays) {
      keepPlayingName();
    } else {
      m_playing.none();
    }
    m_report.failed(this->getEngine(), path,
                    {loaded->failure() + whatPlays(plays ? impulseName() : std::string(), gone, stored)});
    if (m_pConvolver) return;
  } else {
    m_report.forget();
    m_playing.loaded(m_state.szImpulseFile, sizeof m_state.szImpulseFile, m_state.iRelativePath);
  }
  m_pConvolver = std::move(loaded);
}

template <typename T, int P>
bool convolver<T, P>::impulsePlays() const {
  return m_pConvolver != nullptr && m_pConvolver->m_iLength > 0;
}

template <typename T, int P>
void convolver<T, P>::setupToneFilters() {
  const T fs = static_cast<T>(this->getSampleRate());
  m_bassFilter.setSampleRate(fs);
  m_bassFilter.setFrequency(static_cast<T>(qelSafeFloat(m_state.fBassFrequency)));
  m_bassFilter.setType(2);
  m_bassFilter.setQ(T(0.25));
  m_bassFilter.setGain(static_cast<T>(m_state.fBass));
  m_trebleFilter.setSampleRate(fs);
  m_trebleFilter.setFrequency(static_cast<T>(qelSafeFloat(m_state.fTrebleFrequency)));
  m_trebleFilter.setType(3);
  m_trebleFilter.setQ(T(0.25));
  m_trebleFilter.setGain(static_cast<T>(m_state.fTreble));
}

template <typename T, int P>
void convolver<T, P>::loadDefaultCabinet(const std::string& name) {
  QEL_SCOPE(scopeName<P>(false));
  this->setBool(pc::kRelativePath, true);
  this->setText(pc::kImpulseName, name);
  this->refreshGUI();
}

template <typename T, int P>
void convolver<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  int32_t count[2] = {frames, frames};
  if (m_bDownsample)
    for (int32_t c = 0; c < channels; ++c) count[c] = this->downsampleChannel(block[c].pData, frames, c);
  qelcConvolver<T, P>* conv = m_pConvolver.get();
  if (conv != nullptr && conv->m_iLength != 0) {
    for (int32_t c = 0; c < channels; ++c) conv->processBlock(block[c].pData, count[c], c);
  }
  if (m_bDownsample)
    for (int32_t c = 0; c < channels; ++c) this->upsampleChannel(block[c].pData, frames, count[c], c);
  for (int32_t c = 0; c < channels; ++c)
    qelSpeakerRun<T, P>::run(m_speakerDist, m_bassFilter, m_trebleFilter, block[c].pData, frames, c);
}

template <typename T, int P>
int32_t convolver<T, P>::OnSetText(int32_t code, const std::string& text) {
  if (code != pc::kImpulseName) return 0;
  if (nameRefused(text)) return 1;
  qelStringToUtf32Buffer(text, m_state.szImpulseFile, sizeof m_state.szImpulseFile);
  m_report.forget();  // a name the user picks is reported again when it fails
  m_bNamePicked = true;
  loadImpulse();
  m_bNamePicked = false;
  return 1;
}

template <typename T, int P>
int32_t convolver<T, P>::OnGetText(int32_t code, std::string* out) {
  if (code != pc::kImpulseName) return 0;
  *out = impulseName();
  return 1;
}

template <typename T, int P>
void convolver<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  switch (row.action) {
    case kDownsample:
      m_bDownsample = qelIsOn(m_state.iForceDownsampling);
      loadImpulse();
      break;
    case kReload: loadImpulse(); break;
    case kBassGain: m_bassFilter.setGain(static_cast<T>(value)); break;
    case kTrebleGain: m_trebleFilter.setGain(static_cast<T>(value)); break;
    case kStressA: m_speakerDist.setupStressA(static_cast<T>(this->getSampleRate()), value); break;
    case kStressB: m_speakerDist.setupStressB(static_cast<T>(this->getSampleRate()), value); break;
    default: break;
  }
}

template class convolver<float, 0>;
template class convolver<double, 1>;

const std::span<const qelParamRow> qelConvolverTraits::kParamRows = kParams;

void convolver_register(std::vector<MODULE_CORE_INFO>& cores) {
  convolver<float, 0>::template registerModel<convolver>(cores);
}
