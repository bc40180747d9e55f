#include "dsp/chorus/qelChorusVoiceSettings.h"

#include <cstring>

qelChorusVoiceSettings qelChorusVoiceSettings::defaults() {
  qelChorusVoiceSettings s;
  std::memset(&s, 0, sizeof s);
  s.speed = 0.1f;
  s.depth = 2.0f;
  s.feedback = 4.0f;
  s.delay = 20.0f;
  s.lineLength = 200.0f;
  s.width = 9.0f;
  s.mix = 90.0f;
  s.coloring = 5.0f;
  s.colorFilter1.settings = {278, 6, 0.5f, 0, 2};
  s.colorFilter2.settings = {1678, 16, 0.5f, 0, 3};
  s.colorFilter3.settings = {5678, 0, 0.7f, 0, 4};
  return s;
}
