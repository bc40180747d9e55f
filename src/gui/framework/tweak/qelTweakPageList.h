#pragma once

// The page list of a Tweak dialog, apart from any window: the pages a module and the
// dialog add (each with its icon from the skin folder), the top row, the layout of the
// automatically placed pages into centred columns, the hit test and the hover caption.
// Picture coordinates; the picture sits at client (kPictureBorder, kPictureBorder).

#include "framework/II_miscTweakPages.h"
#include "gui/framework/tweak/tweakPageEntry.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <set>
#include <string>
#include <vector>

class II_miscCoreAccess;

class qelTweakPageList : public II_miscTweakPages {
 public:
  static constexpr int32_t kPictureWidth = 750;
  static constexpr int32_t kPictureHeight = 402;
  static constexpr int32_t kPictureBorder = 5;  // the picture's offset in the window
  static constexpr int32_t kTopRowY = 40;
  static constexpr int32_t kTopRowStart = 10;
  static constexpr int32_t kTopRowGap = 5;
  static constexpr int32_t kRowPitch = 64;      // between the pages of one column

  qelTweakPageList() = default;
  ~qelTweakPageList() override;
  qelTweakPageList(const qelTweakPageList&) = delete;
  qelTweakPageList& operator=(const qelTweakPageList&) = delete;

  int32_t getColumn() const override { return currentColumn; }
  void setColumn(int32_t column) override { currentColumn = column; }

  // Top row: y 40, x from topRowX, which moves past the icon and a 5-pixel gap.
  void addFrequencyResponse();
  void addThdAnalysis();
  void addOscilloscope();
  void addTransient();
  void addIR();
  void addPowerSupply(qelPowerSupplySettings* settings, II_qelcPowerSupply* supply) override;
  void addTransformer(qelTransformerSettings* settings) override;
  void addNFB(float* nfbCoefficient) override;
  void addSignalIO(qelSignalIOSettings* settings, II_qelcSignalIO* io) override;
  // Placed by the caller, or automatically with x = y = -1.
  void addBitmap(const std::string& file, const char* label, int32_t x, int32_t y) override;
  void addTonestack(qelTonestackSettings* record, const char* label, int32_t value, int32_t x, int32_t y) override;
  void addCabinetBox(qelCabinetBoxSettings* record, const char* label, int32_t value, int32_t x, int32_t y) override;
  void addSpeakers(qelSpeakerSettings* record, int32_t* speakerType, const char* label, int32_t value, int32_t x,
                   int32_t y) override;
  void addMicrophone(qelMikingSettings* record, int32_t value, int32_t x, int32_t y) override;
  // Automatic.
  void addTube(qelTubeStageParams* params, const char* label, II_qelcTube* stage, int32_t reserved,
               int32_t value) override;
  void addGenfilter(qelFilterSettings* settings, qelcGenfilter<float, 0>* filters, int32_t count, const char* label,
                    int32_t options) override;
  void addGenfilter(qelFilterSettings* settings, qelcGenfilter<double, 1>* filters, int32_t count, const char* label,
                    int32_t options) override;
  void addDB(float* level, float* gains, float* inverseGains, int32_t count, const char* label) override;
  void addDB(float* level, double* gains, double* inverseGains, int32_t count, const char* label) override;

  // The dialog's own pages around the module's: the measurement row, the input mark,
  // the module's pages (or the "No editable components..." mark), the output mark.
  void addDialogPages(II_miscCoreAccess* module);

  // Places every automatic page (x = y = -1, column >= 0) into columns centred on a
  // picture of that size; placed pages are no longer automatic, so a second run changes nothing.
  void layoutPages(int32_t pictureWidth, int32_t pictureHeight);
  // Index of the first page whose icon holds the client point, or -1 (left and top edges
  // inside, right and bottom outside; a page without icon is never hit).
  int32_t hitTest(int32_t x, int32_t y) const;
  // The client rectangle of a page's icon.
  wxRect iconRect(int32_t index) const;
  // What hovering the page shows; empty for none.
  wxString caption(int32_t index) const;
  // A speaker or microphone page takes the icon of its record as edited; false for other kinds.
  bool reloadIcon(int32_t index);

  // The icon file a page of that kind shows (speakers, microphone and tube read the record).
  static std::string iconFile(const tweakPageEntry& page, const std::string& pictureFile = std::string());

  std::vector<tweakPageEntry> pages;
  int32_t currentColumn = 0;
  int32_t topRowX = kTopRowStart;

 private:
  // Appends a page with its icon loaded (pictures: from pictureFile).
  tweakPageEntry& append(int32_t kind, void* object, const char* label, int32_t column, int32_t x, int32_t y,
                         const std::string& pictureFile = std::string());
  tweakPageEntry& addTopRow(int32_t kind, void* object, const char* label);
  tweakPageEntry& addPlaced(int32_t kind, void* object, const char* label, int32_t value, int32_t x, int32_t y);
  tweakPageEntry& addAutomatic(int32_t kind, void* object, const char* label);
  // An automatic page with its companion objects (filters, stage, gain arrays).
  tweakPageEntry& addObjects(int32_t kind, void* object, const char* label, void* iface, void* extra, int32_t count,
                             int32_t value);
  // The icon from the skin folder (a user's own copy first, then the shipped one); null
  // (logged once per file) when it is missing.
  qelBitmap* loadIcon(const std::string& file);

  std::set<std::string> m_missingLogged;
};
