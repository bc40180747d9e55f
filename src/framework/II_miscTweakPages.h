#pragma once

// The page list of a module's Tweak dialog, as a module fills it in addTweakPages.
// The dialog implements it; tests record the calls. Every add appends one page and
// takes no ownership: records and stages must outlive the dialog (they are the
// module's own members). Automatically placed pages go into the current column,
// which a module advances wherever its signal path moves one step to the right.

#include <cstdint>
#include <string>

struct qelTubeStageParams;
struct qelTonestackSettings;
struct qelPowerSupplySettings;
struct qelTransformerSettings;
struct qelSignalIOSettings;
struct qelFilterSettings;
struct qelCabinetBoxSettings;
struct qelSpeakerSettings;
struct qelMikingSettings;
class II_qelcTube;
class II_qelcPowerSupply;
class II_qelcSignalIO;
template <typename T, int P>
class qelcGenfilter;

// Page kinds, as the dialog draws and opens them.
enum qelTweakPageKind : int32_t {
  TWEAK_PAGE_FILTER_F = 1,
  TWEAK_PAGE_FREQUENCY_RESPONSE = 3,
  TWEAK_PAGE_THD = 7,
  TWEAK_PAGE_OSCILLOSCOPE = 9,
  TWEAK_PAGE_CABINET_BOX = 10,
  TWEAK_PAGE_BITMAP = 11,
  TWEAK_PAGE_SPEAKERS = 12,
  TWEAK_PAGE_MICROPHONE = 13,
  TWEAK_PAGE_POWER_SUPPLY = 14,
  TWEAK_PAGE_TUBE = 15,
  TWEAK_PAGE_TONESTACK = 16,
  TWEAK_PAGE_IR = 17,
  TWEAK_PAGE_TRANSFORMER = 18,
  TWEAK_PAGE_NFB = 19,
  TWEAK_PAGE_DB_F = 20,
  TWEAK_PAGE_FILTER_D = 22,
  TWEAK_PAGE_DB_D = 23,
  TWEAK_PAGE_SIGNAL_IO = 24,
  TWEAK_PAGE_TRANSIENT = 25,
};

class II_miscTweakPages {
 public:
  virtual ~II_miscTweakPages() = default;

  // The column that automatically placed pages receive.
  virtual int32_t getColumn() const = 0;
  virtual void setColumn(int32_t column) = 0;
  void nextColumn() { setColumn(getColumn() + 1); }

  // A picture of the skin (arrows, gain marks); x = y = -1 places it automatically.
  virtual void addBitmap(const std::string& file, const char* label, int32_t x, int32_t y) = 0;
  // A tube-stage page editing the record; stage is the running stage it belongs to.
  virtual void addTube(qelTubeStageParams* params, const char* label, II_qelcTube* stage, int32_t reserved,
                       int32_t value) = 0;
  virtual void addTonestack(qelTonestackSettings* record, const char* label, int32_t value, int32_t x, int32_t y) = 0;
  // Cabinet pages: x = y = -1 places them automatically.
  virtual void addCabinetBox(qelCabinetBoxSettings* record, const char* label, int32_t value, int32_t x,
                             int32_t y) = 0;
  // speakerType: the module's speaker-model index, kept outside the record.
  virtual void addSpeakers(qelSpeakerSettings* record, int32_t* speakerType, const char* label, int32_t value,
                           int32_t x, int32_t y) = 0;
  virtual void addMicrophone(qelMikingSettings* record, int32_t value, int32_t x, int32_t y) = 0;
  // Top-row pages of the model internals.
  virtual void addPowerSupply(qelPowerSupplySettings* settings, II_qelcPowerSupply* supply) = 0;
  virtual void addTransformer(qelTransformerSettings* settings) = 0;
  virtual void addNFB(float* nfbCoefficient) = 0;
  virtual void addSignalIO(qelSignalIOSettings* settings, II_qelcSignalIO* io) = 0;
  // A filter page bound to count consecutive filters of the module's precision.
  virtual void addGenfilter(qelFilterSettings* settings, qelcGenfilter<float, 0>* filters, int32_t count,
                            const char* label, int32_t options) = 0;
  virtual void addGenfilter(qelFilterSettings* settings, qelcGenfilter<double, 1>* filters, int32_t count,
                            const char* label, int32_t options) = 0;
  // A level page: the dB value and the count gains and inverse gains it keeps live.
  virtual void addDB(float* level, float* gains, float* inverseGains, int32_t count, const char* label) = 0;
  virtual void addDB(float* level, double* gains, double* inverseGains, int32_t count, const char* label) = 0;
};
