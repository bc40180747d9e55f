#pragma once

// The section list of one tone-stack setting: the recipe of a stack type turns three control
// positions into at most eight RC sections, a makeup gain and, for the band-split types, five
// band weights. Designing is kept apart from filtering so a setting can be checked on its own.

#include "dsp/tonestack/qelTonestackSettings.h"

#include <cstdint>

class qelTonestackDesign {
 public:
  static constexpr int kMaxSections = 8;

  // Runs the recipe of a stack type; positions are the controls divided by 10. An id without a
  // recipe leaves the design empty.
  static qelTonestackDesign forType(int32_t id, float bass, float mid, float treble, bool variant,
                                    float loadResistance);

  // Potentiometer tapers: position 0..1 to a fraction of the pot.
  static float taperPower(float x, float base);
  static float taperPower03(float x) { return taperPower(x, 0.3f); }
  static float taperPower01(float x) { return taperPower(x, 0.1f); }
  static float taperLog5(float x);
  static float taperLog1000(float x);

  // A section from two corners; a corner below 1 Hz drops that part.
  static void makeFirstOrderSection(float highPassHz, float lowPassHz, float gain, qelTonestackSection& out);

  void append(const qelTonestackSection& section);
  // Pot-and-slope network.
  void appendStackSections(float Rs, float Rt, float Rb, float Rm, float Ct, float Cb, float Cm, float RL,
                           float tb, float tm, float tt);
  // Split-mid network.
  void appendStackSectionsAlt(float Rs, float Rt, float Rb, float Rm, float Ct, float Cb, float Cm, float tb,
                              float tm, float tt);

  int32_t count = 0;
  qelTonestackSection sections[kMaxSections] = {};
  bool parallel = true;               // false: band split
  double weights[5] = {1, 1, 1, 1, 1};  // band split: sections 0..3, then the remainder
  float makeupDb = 0.0f;
};
