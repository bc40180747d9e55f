#pragma once

// What the Tweak pages and editors reach of a tube stage, whatever its precision.

#include "dsp/tube/qelTubeStageParams.h"

class II_qelcTube {
 public:
  virtual ~II_qelcTube() = default;
  virtual void setup(float sampleRate, qelTubeStageParams* params) = 0;
  virtual void getDefaultParamsThunk(int tubeType, qelTubeStageParams* params) = 0;
  virtual float getInputCorner() = 0;  // Miller frequency, Hz
  virtual float getShelfCorner() = 0;  // bypass cut frequency, Hz; -1 without cathode capacitor
  virtual float getShelfGain() = 0;    // dB; 0 without cathode capacitor
  virtual float getMeter1() = 0;
  virtual float getMeter2() = 0;
  virtual float getMeter3() = 0;
  virtual float getMeter4() = 0;
  virtual float getMeter5() = 0;
};
