/*
 * Stands in for the Tweak dialog's page list, so a test can look at a module's pages without a
 * window. Each add call goes through one private helper, which appends an entry with the kind,
 * label and current column; the caller then fills in the fields its kind has. Entries keep the
 * order of the calls, and the tables compare them by index. Only addresses are stored, so the
 * module's block must still be in place when offsets are worked out.
 */
#pragma once

// A Tweak page list that records what a module adds: kind, label, picture, the record
// and stage pointers, count, value, position and column of every page.

#include "framework/II_miscTweakPages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Fields a page kind doesn't supply keep their defaults, so x and y of -1 can mean either "not
// passed" or that the caller passed -1.
struct qelRecordedTweakPage {
  int32_t kind = 0;
  std::string label;         // empty for a null label
  std::string file;          // picture file of a bitmap page
  void* object = nullptr;    // the record the page edits
  const void* stage = nullptr;  // the running stage or filters it reaches (speakers: the type integer)
  const void* extra = nullptr;  // level pages: the inverse gains
  int32_t count = 0;
  int32_t value = 0;
  int32_t options = 0;
  int32_t x = -1, y = -1;
  int32_t column = -1;

  // Offset of the record inside a block of size bytes at base; -1 when it lies outside.
  int64_t offsetIn(const void* base, size_t size) const {
    const auto* b = static_cast<const unsigned char*>(base);
    const auto* o = static_cast<const unsigned char*>(object);
    // The range is half open and only the record's first byte counts: with size 100, a record
    // starting at byte 99 gives 99, one at byte 100 gives -1. A null record also gives -1.
    if (o == nullptr || o < b || o >= b + size) return -1;
    return static_cast<int64_t>(o - b);
  }
};

class qelTweakPageRecorder : public II_miscTweakPages {
 public:
  // The dialog hands the module column 1 (column 0 holds its input mark).
  int32_t getColumn() const override { return m_column; }
  // Affects later pages only, since each entry copies the column when it is added.
  void setColumn(int32_t column) override { m_column = column; }

  void addBitmap(const std::string& file, const char* label, int32_t x, int32_t y) override {
    qelRecordedTweakPage& p = add(TWEAK_PAGE_BITMAP, label);
    p.file = file;
    p.x = x;
    p.y = y;
  }
  // The unnamed integer is dropped, so a test cannot check it here.
  void addTube(qelTubeStageParams* params, const char* label, II_qelcTube* stage, int32_t, int32_t value) override {
    qelRecordedTweakPage& p = add(TWEAK_PAGE_TUBE, label);
    p.object = params;
    p.stage = stage;
    p.count = 1;
    p.value = value;
  }
  void addTonestack(qelTonestackSettings* record, const char* label, int32_t value, int32_t x, int32_t y) override {
    qelRecordedTweakPage& p = add(TWEAK_PAGE_TONESTACK, label);
    p.object = record;
    p.value = value;
    p.x = x;
    p.y = y;
  }
  void addCabinetBox(qelCabinetBoxSettings* record, const char* label, int32_t value, int32_t x, int32_t y) override {
    placed(TWEAK_PAGE_CABINET_BOX, record, label, value, x, y);
  }
  void addSpeakers(qelSpeakerSettings* record, int32_t* speakerType, const char* label, int32_t value, int32_t x,
                   int32_t y) override {
    // The type integer's address is kept, not its value.
    placed(TWEAK_PAGE_SPEAKERS, record, label, value, x, y).stage = speakerType;
  }
  void addMicrophone(qelMikingSettings* record, int32_t value, int32_t x, int32_t y) override {
    placed(TWEAK_PAGE_MICROPHONE, record, "Microphone", value, x, y);
  }
  void addPowerSupply(qelPowerSupplySettings* settings, II_qelcPowerSupply* supply) override {
    qelRecordedTweakPage& p = add(TWEAK_PAGE_POWER_SUPPLY, "Power supply");
    p.object = settings;
    p.stage = supply;
    p.count = 1;
  }
  void addTransformer(qelTransformerSettings* settings) override {
    add(TWEAK_PAGE_TRANSFORMER, "Output transformer").object = settings;
  }
  // The record is the coefficient itself, so its offset is that of the float within the block.
  void addNFB(float* nfbCoefficient) override { add(TWEAK_PAGE_NFB, "Feedback loop (NFB)").object = nfbCoefficient; }
  void addSignalIO(qelSignalIOSettings* settings, II_qelcSignalIO* io) override {
    qelRecordedTweakPage& p = add(TWEAK_PAGE_SIGNAL_IO, "Signal input / output");
    p.object = settings;
    p.stage = io;
    p.count = 1;
  }
  // The filter pointer loses its type when stored; the page kind alone tells float filters from
  // double ones.
  void addGenfilter(qelFilterSettings* settings, qelcGenfilter<float, 0>* filters, int32_t count, const char* label,
                    int32_t options) override {
    addFilter(TWEAK_PAGE_FILTER_F, settings, filters, count, label, options);
  }
  void addGenfilter(qelFilterSettings* settings, qelcGenfilter<double, 1>* filters, int32_t count, const char* label,
                    int32_t options) override {
    addFilter(TWEAK_PAGE_FILTER_D, settings, filters, count, label, options);
  }

  void addDB(float* level, float* gains, float* inverseGains, int32_t count, const char* label) override {
    addLevel(TWEAK_PAGE_DB_F, level, gains, inverseGains, count, label);
  }
  // The level stays a float here too; only the gain arrays are double.
  void addDB(float* level, double* gains, double* inverseGains, int32_t count, const char* label) override {
    addLevel(TWEAK_PAGE_DB_D, level, gains, inverseGains, count, label);
  }

  std::vector<qelRecordedTweakPage> pages;

 private:
  // The returned reference points into the vector and must be used before the next page is added,
  // as growth may move the entries.
  qelRecordedTweakPage& add(int32_t kind, const char* label) {
    qelRecordedTweakPage p;
    p.kind = kind;
    // Building a std::string from a null pointer is undefined, hence the test; null and empty
    // labels look alike afterwards.
    p.label = label != nullptr ? label : "";
    p.column = m_column;
    pages.push_back(p);
    return pages.back();
  }
  void addFilter(int32_t kind, qelFilterSettings* settings, const void* filters, int32_t count, const char* label,
                 int32_t options) {
    qelRecordedTweakPage& p = add(kind, label);
    p.object = settings;
    p.stage = filters;
    p.count = count;
    p.options = options;
  }

  qelRecordedTweakPage& placed(int32_t kind, void* record, const char* label, int32_t value, int32_t x, int32_t y) {
    qelRecordedTweakPage& p = add(kind, label);
    p.object = record;
    p.value = value;
    p.x = x;
    p.y = y;
    return p;
  }
  // The gains go into the stage field, their inverses into extra.
  void addLevel(int32_t kind, float* level, const void* gains, const void* inverseGains, int32_t count,
                const char* label) {
    qelRecordedTweakPage& p = add(kind, label);
    p.object = level;
    p.stage = gains;
    p.extra = inverseGains;
    p.count = count;
  }

  int32_t m_column = 1;
};
