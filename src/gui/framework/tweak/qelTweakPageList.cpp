/*
 * Builds the list of pages a Tweak dialog shows and answers where each one sits and what it is
 * called. The add methods all end in append, which chooses and loads the icon; they differ in how
 * they set the position and the companion objects. Automatic pages wait at x = y = -1 until
 * layoutPages gives them a centre, so layout has to run before hit tests or drawing mean anything
 * for them. Later queries go by the index in pages, which stays stable because pages are appended
 * and not removed.
 */
#include "gui/framework/tweak/qelTweakPageList.h"

#include "dsp/tube/qelTubeStageParams.h"
#include "dsp/tube/qelTubeTypes.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelLog.h"
#include "gui/framework/main/qelSkinFile.h"
#include "gui/skin/qelBitmap.h"
#include "modules/stages/qelMikingSettings.h"
#include "modules/stages/qelSpeakerSettings.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int32_t kDisabled = 2006;  // the tube stage's disabled switch when on
}  // namespace

qelTweakPageList::~qelTweakPageList() {
  // Entries carry plain icon pointers and copies of an entry share them, so freeing happens here
  // and in reloadIcon alone. A copied list would free the same icons twice, hence the deleted copy
  // operations.
  for (tweakPageEntry& p : pages) delete p.icon;
}

// Reads the record at the time of the call, so calling it again after an edit gives the new file.
// An empty result means the page has no icon. The object pointer is cast according to kind, so the
// two must match.
std::string qelTweakPageList::iconFile(const tweakPageEntry& page, const std::string& pictureFile) {
  char name[64];
  switch (page.kind) {
    case TWEAK_PAGE_FILTER_F:
    case TWEAK_PAGE_FILTER_D: return "tweak_genfilter.png";
    case TWEAK_PAGE_FREQUENCY_RESPONSE: return "tweak_frequency_response.png";
    case TWEAK_PAGE_THD: return "tweak_thd_analysis.png";
    case TWEAK_PAGE_OSCILLOSCOPE: return "tweak_oscilloscope.png";
    case TWEAK_PAGE_CABINET_BOX: return "tweak_cabinet_box.png";
    case TWEAK_PAGE_BITMAP: return pictureFile;
    case TWEAK_PAGE_SPEAKERS: {
      const auto* r = static_cast<const qelSpeakerSettings*>(page.object);
      // A count of 4 gives tweak_speakers_4.png; a null record counts as 0 and gives
      // tweak_speakers_0.png.
      std::snprintf(name, sizeof name, "tweak_speakers_%d.png", r != nullptr ? r->count : 0);
      return name;
    }
    case TWEAK_PAGE_MICROPHONE: {
      const auto* r = static_cast<const qelMikingSettings*>(page.object);
      // A missing record and a microphone that is switched off share one picture; the model
      // matters only when it is on.
      if (r == nullptr || r->on == 0) return "tweak_mike_none.png";
      std::snprintf(name, sizeof name, "tweak_mike_%d.png", r->model);
      return name;
    }
    case TWEAK_PAGE_POWER_SUPPLY: return "tweak_rectifier.png";
    case TWEAK_PAGE_TUBE: {
      const auto* r = static_cast<const qelTubeStageParams*>(page.object);
      // A power stage (push-pull or single ended) is drawn as a pentode.
      return r != nullptr && r->iCircuit != 0 ? "tweak_pentode.png" : "tweak_tube_v2.png";
    }
    case TWEAK_PAGE_TONESTACK: return "tweak_tonestack.png";
    case TWEAK_PAGE_IR: return "tweak_ir.png";
    case TWEAK_PAGE_TRANSFORMER: return "tweak_transformer.png";
    case TWEAK_PAGE_NFB: return "tweak_nfb.png";
    case TWEAK_PAGE_DB_F:
    case TWEAK_PAGE_DB_D: return "tweak_db.png";
    case TWEAK_PAGE_SIGNAL_IO: return "tweak_signalio.png";
    case TWEAK_PAGE_TRANSIENT: return "tweak_transient.png";
    default: return std::string();
  }
}

qelBitmap* qelTweakPageList::loadIcon(const std::string& file) {
  const wxString path = file.empty() ? wxString() : qelSkinFile("/skins/" + file);
  // The empty name is tested first, so a page without an icon file never reaches the file check.
  // The set's insert reports whether the name is new, which limits the log to one line per file.
  if (file.empty() || !wxFileExists(path)) {
    // A missing icon is a 0 x 0 icon: placed, never drawn, never hit.
    if (m_missingLogged.insert(file).second)
      QEL_LOG(QEL_LOG_WARNING, "Tweak icon %s is missing", file.empty() ? "(none)" : path.utf8_str().data());
    return nullptr;
  }
  // The caller takes ownership; in this class the pointer goes straight into a page entry.
  return new qelBitmap(path, wxBITMAP_TYPE_ANY);
}

// Returns a reference into the pages vector, valid until the next append, which may move the
// entries. Callers therefore finish setting fields at once and do not keep it. The label is stored
// as a pointer, so its text must live as long as the list.
tweakPageEntry& qelTweakPageList::append(int32_t kind, void* object, const char* label, int32_t column, int32_t x,
                                         int32_t y, const std::string& pictureFile) {
  tweakPageEntry page;
  page.kind = kind;
  page.object = object;
  page.label = label;
  page.column = column;
  page.x = x;
  page.y = y;
  // Kind and object have to be set by now, since iconFile reads both.
  page.icon = loadIcon(iconFile(page, pictureFile));
  pages.push_back(page);
  return pages.back();
}

// Column -1 and a real y keep these pages out of layoutPages. Since x means the icon's centre, it
// can be set only after append has loaded the icon and its width is known.
tweakPageEntry& qelTweakPageList::addTopRow(int32_t kind, void* object, const char* label) {
  tweakPageEntry& p = append(kind, object, label, -1, -1, kTopRowY);
  const int32_t w = p.iconWidth();
  // With topRowX at 10 and an icon 40 wide, the centre is 30 and the next icon starts at 10 + 40 +
  // 5 = 55. A missing icon has width 0 and moves the row by the gap alone.
  p.x = topRowX + w / 2;
  topRowX += w + kTopRowGap;
  return p;
}

// Passing x = y = -1 leaves the page automatic, because it still gets the current column.
tweakPageEntry& qelTweakPageList::addPlaced(int32_t kind, void* object, const char* label, int32_t value, int32_t x,
                                            int32_t y) {
  tweakPageEntry& p = append(kind, object, label, currentColumn, x, y);
  p.value = value;
  return p;
}

tweakPageEntry& qelTweakPageList::addAutomatic(int32_t kind, void* object, const char* label) {
  return append(kind, object, label, currentColumn, -1, -1);
}

void qelTweakPageList::addFrequencyResponse() { addTopRow(TWEAK_PAGE_FREQUENCY_RESPONSE, nullptr, nullptr); }
void qelTweakPageList::addThdAnalysis() { addTopRow(TWEAK_PAGE_THD, nullptr, nullptr); }
void qelTweakPageList::addOscilloscope() { addTopRow(TWEAK_PAGE_OSCILLOSCOPE, nullptr, nullptr); }
void qelTweakPageList::addTransient() { addTopRow(TWEAK_PAGE_TRANSIENT, nullptr, nullptr); }
void qelTweakPageList::addIR() { addTopRow(TWEAK_PAGE_IR, nullptr, nullptr); }

void qelTweakPageList::addPowerSupply(qelPowerSupplySettings* settings, II_qelcPowerSupply* supply) {
  tweakPageEntry& p = addTopRow(TWEAK_PAGE_POWER_SUPPLY, settings, "Power supply");
  p.iface = supply;
  p.count = 1;
}

void qelTweakPageList::addTransformer(qelTransformerSettings* settings) {
  addTopRow(TWEAK_PAGE_TRANSFORMER, settings, "Output transformer");
}

void qelTweakPageList::addNFB(float* nfbCoefficient) { addTopRow(TWEAK_PAGE_NFB, nfbCoefficient, "Feedback loop (NFB)"); }

void qelTweakPageList::addSignalIO(qelSignalIOSettings* settings, II_qelcSignalIO* io) {
  tweakPageEntry& p = addTopRow(TWEAK_PAGE_SIGNAL_IO, settings, "Signal input / output");
  // Giving this page a column does not make it automatic: its y is kTopRowY, not -1, so it keeps
  // its place in the top row.
  p.column = currentColumn;
  p.iface = io;
  p.count = 1;
  p.value = 0;
}

void qelTweakPageList::addBitmap(const std::string& file, const char* label, int32_t x, int32_t y) {
  append(TWEAK_PAGE_BITMAP, nullptr, label, currentColumn, x, y, file);
}

void qelTweakPageList::addTonestack(qelTonestackSettings* record, const char* label, int32_t value, int32_t x,
                                    int32_t y) {
  addPlaced(TWEAK_PAGE_TONESTACK, record, label, value, x, y);
}

void qelTweakPageList::addCabinetBox(qelCabinetBoxSettings* record, const char* label, int32_t value, int32_t x,
                                     int32_t y) {
  addPlaced(TWEAK_PAGE_CABINET_BOX, record, label, value, x, y);
}

void qelTweakPageList::addSpeakers(qelSpeakerSettings* record, int32_t* speakerType, const char* label,
                                   int32_t value, int32_t x, int32_t y) {
  // The companion pointer is set on the returned reference before anything else can be appended.
  addPlaced(TWEAK_PAGE_SPEAKERS, record, label, value, x, y).extra = speakerType;
}

void qelTweakPageList::addMicrophone(qelMikingSettings* record, int32_t value, int32_t x, int32_t y) {
  addPlaced(TWEAK_PAGE_MICROPHONE, record, "Microphone", value, x, y).extra = nullptr;
}

// The unnamed argument is ignored. A tube page stands for a single stage, so its count is 1.
void qelTweakPageList::addTube(qelTubeStageParams* params, const char* label, II_qelcTube* stage, int32_t,
                               int32_t value) {
  addObjects(TWEAK_PAGE_TUBE, params, label, stage, nullptr, 1, value);
}

// The companions are stored without their type, so the kind is what tells a reader how to cast
// iface and extra back. Callers must pair the two correctly.
tweakPageEntry& qelTweakPageList::addObjects(int32_t kind, void* object, const char* label, void* iface,
                                             void* extra, int32_t count, int32_t value) {
  tweakPageEntry& p = addAutomatic(kind, object, label);
  p.iface = iface;
  p.extra = extra;
  p.count = count;
  p.value = value;
  return p;
}

// Float filters get the F kind and the double overload below gets the D kind; swapping them would
// make a reader cast iface to the wrong filter type.
void qelTweakPageList::addGenfilter(qelFilterSettings* settings, qelcGenfilter<float, 0>* filters, int32_t count,
                                    const char* label, int32_t options) {
  addObjects(TWEAK_PAGE_FILTER_F, settings, label, filters, nullptr, count, options);
}

void qelTweakPageList::addGenfilter(qelFilterSettings* settings, qelcGenfilter<double, 1>* filters, int32_t count,
                                    const char* label, int32_t options) {
  addObjects(TWEAK_PAGE_FILTER_D, settings, label, filters, nullptr, count, options);
}

void qelTweakPageList::addDB(float* level, float* gains, float* inverseGains, int32_t count, const char* label) {
  addObjects(TWEAK_PAGE_DB_F, level, label, gains, inverseGains, count, 0);
}

// Level stays a float here too; only the gain arrays are double, which the D kind records.
void qelTweakPageList::addDB(float* level, double* gains, double* inverseGains, int32_t count, const char* label) {
  addObjects(TWEAK_PAGE_DB_D, level, label, gains, inverseGains, count, 0);
}

// The order of calls fixes the order of the top row and the page indices. The measurements come
// first, so any top-row pages of the module follow to their right.
void qelTweakPageList::addDialogPages(II_miscCoreAccess* module) {
  currentColumn = 0;
  topRowX = kTopRowStart;
  addFrequencyResponse();
  addThdAnalysis();
  addOscilloscope();
  addTransient();
  addIR();
  addBitmap("tweak_input.png", nullptr, -1, -1);
  currentColumn = 1;
  const size_t before = pages.size();
  if (module != nullptr) module->addTweakPages(this);
  // Any page the module adds counts, including one in the top row, so the mark appears only when
  // the module added nothing or is null.
  if (pages.size() == before) addBitmap("tweak_none.png", "No editable components...", -1, -1);
  // The module may have moved currentColumn, so the output mark lands one column to the right of
  // wherever it was left. A module that ends in column 3 gets the mark in column 4.
  ++currentColumn;
  addBitmap("tweak_output.png", nullptr, -1, -1);
}

void qelTweakPageList::layoutPages(int32_t pictureWidth, int32_t pictureHeight) {
  // The column test also guards the vector indexing below, since a negative column would fall
  // outside width and count.
  auto automatic = [](const tweakPageEntry& p) { return p.x == -1 && p.y == -1 && p.column >= 0; };
  int32_t columns = 1;
  for (const tweakPageEntry& p : pages)
    if (automatic(p)) columns = std::max(columns, p.column + 1);
  std::vector<int32_t> width(static_cast<size_t>(columns), 0);
  std::vector<int32_t> count(static_cast<size_t>(columns), 0);
  int32_t total = 0;
  // Widths and counts need a pass of their own before anything is placed, because setting x and y
  // makes a page stop being automatic.
  for (const tweakPageEntry& p : pages) {
    if (!automatic(p)) continue;
    width[p.column] = std::max(width[p.column], p.iconWidth());
    ++count[p.column];
  }
  for (int32_t w : width) total += w;
  // With column widths 40, 60 and 50 the total is 150; in a picture 750 wide, left starts at 375 -
  // 75 = 300. The column centres are then 320, 370 and 425.
  int32_t left = pictureWidth / 2 - total / 2;
  for (int32_t c = 0; c < columns; ++c) {
    // Rows are centred on the picture's middle. At height 402, three pages get y 137, 201 and 265,
    // and two get 169 and 233. A column without automatic pages has width 0 and takes no space.
    const int32_t k = count[c];
    if (k == 0) continue;
    left += width[c] / 2;
    int32_t i = 0;
    for (tweakPageEntry& p : pages) {
      if (!automatic(p) || p.column != c) continue;
      // Single precision as drawn before; truncated towards zero.
      const float y = static_cast<float>(kRowPitch * i) +
                      (static_cast<float>(pictureHeight) * 0.5f - static_cast<float>(k - 1) * 0.5f * kRowPitch);
      p.x = left;
      p.y = static_cast<int32_t>(y);
      ++i;
    }
    // Completes the step to the column's right edge, which is the next column's left edge; columns
    // touch without a gap.
    left += width[c] / 2;
  }
}

// Turns the stored centre into a top left corner and adds the picture's border: x 320 with width
// 40 gives 320 - 20 + 5 = 305. An index out of range throws, unlike in caption and reloadIcon.
wxRect qelTweakPageList::iconRect(int32_t index) const {
  const tweakPageEntry& p = pages.at(static_cast<size_t>(index));
  const int32_t w = p.iconWidth(), h = p.iconHeight();
  return wxRect(p.x - w / 2 + kPictureBorder, p.y - h / 2 + kPictureBorder, w, h);
}

int32_t qelTweakPageList::hitTest(int32_t x, int32_t y) const {
  for (size_t i = 0; i < pages.size(); ++i) {
    const wxRect r = iconRect(static_cast<int32_t>(i));
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return static_cast<int32_t>(i);
  }
  return -1;
}

// The measurement and feedback pages show fixed text whatever their label; the rest show the
// label, and an index out of range gives an empty string.
wxString qelTweakPageList::caption(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= pages.size()) return wxString();
  const tweakPageEntry& p = pages[static_cast<size_t>(index)];
  const wxString label = p.label != nullptr ? wxString::FromUTF8(p.label) : wxString();
  switch (p.kind) {
    case TWEAK_PAGE_FREQUENCY_RESPONSE: return "Frequency analysis";
    case TWEAK_PAGE_THD: return "Harmonic Distortion analysis";
    case TWEAK_PAGE_OSCILLOSCOPE: return "Oscilloscope analysis";
    case TWEAK_PAGE_TRANSIENT: return "Transient analysis";
    case TWEAK_PAGE_NFB: return "Negative feedback loop (NFB)";
    case TWEAK_PAGE_IR: return "Save as Impulse Response (IR)";
    case TWEAK_PAGE_TUBE: {
      const auto* r = static_cast<const qelTubeStageParams*>(p.object);
      wxString text = label + ": ";
      if (r == nullptr) return text;
      // An unknown tube type adds no name, leaving the label and colon.
      if (const qelTubeTypeInfo* type = qelTubeType(r->iTubeType)) text += wxString::FromUTF8(type->name);
      if (r->iDisabled == kDisabled) text += " (Disabled)";
      return text;
    }
    default: return label;
  }
}

// The entry keeps its position, and since that is the icon's centre, a new icon of another size
// stays centred on the same point. True means the icon was looked up again, even if the new file
// is missing and the page is left without one.
bool qelTweakPageList::reloadIcon(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= pages.size()) return false;
  tweakPageEntry& p = pages[static_cast<size_t>(index)];
  if (p.kind != TWEAK_PAGE_SPEAKERS && p.kind != TWEAK_PAGE_MICROPHONE) return false;
  delete p.icon;
  // Cleared before loading, so that an exception on the way cannot leave a freed pointer for the
  // destructor to delete again.
  p.icon = nullptr;
  p.icon = loadIcon(iconFile(p));
  return true;
}
