#pragma once

// Counts the pages a module adds to its Tweak dialog without building any of them, so a
// menu can offer Tweak exactly to the modules that have something to show.

#include "framework/II_miscTweakPages.h"

class II_miscCoreAccess;

class qelTweakPageCounter : public II_miscTweakPages {
 public:
  // Whether the module adds at least one page (none for a null module).
  static bool hasPages(II_miscCoreAccess* module);

  int32_t count() const { return m_count; }

  int32_t getColumn() const override { return m_column; }
  void setColumn(int32_t column) override { m_column = column; }
  void addBitmap(const std::string&, const char*, int32_t, int32_t) override { ++m_count; }
  void addTube(qelTubeStageParams*, const char*, II_qelcTube*, int32_t, int32_t) override { ++m_count; }
  void addTonestack(qelTonestackSettings*, const char*, int32_t, int32_t, int32_t) override { ++m_count; }
  void addCabinetBox(qelCabinetBoxSettings*, const char*, int32_t, int32_t, int32_t) override { ++m_count; }
  void addSpeakers(qelSpeakerSettings*, int32_t*, const char*, int32_t, int32_t, int32_t) override { ++m_count; }
  void addMicrophone(qelMikingSettings*, int32_t, int32_t, int32_t) override { ++m_count; }
  void addPowerSupply(qelPowerSupplySettings*, II_qelcPowerSupply*) override { ++m_count; }
  void addTransformer(qelTransformerSettings*) override { ++m_count; }
  void addNFB(float*) override { ++m_count; }
  void addSignalIO(qelSignalIOSettings*, II_qelcSignalIO*) override { ++m_count; }
  void addGenfilter(qelFilterSettings*, qelcGenfilter<float, 0>*, int32_t, const char*, int32_t) override { ++m_count; }
  void addGenfilter(qelFilterSettings*, qelcGenfilter<double, 1>*, int32_t, const char*, int32_t) override { ++m_count; }
  void addDB(float*, float*, float*, int32_t, const char*) override { ++m_count; }
  void addDB(float*, double*, double*, int32_t, const char*) override { ++m_count; }

 private:
  int32_t m_column = 1;
  int32_t m_count = 0;
};
