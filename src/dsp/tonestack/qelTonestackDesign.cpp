/*
 * Turns three control positions into the resistor, capacitor and gain values of a tone stack's
 * sections. forType picks a recipe by id; the recipe bends positions with the tapers, works out
 * its values, adds sections through append and sets the makeup gain. Network recipes give
 * component values directly, while table-driven ones start from corner frequencies that
 * makeFirstOrderSection converts to an equivalent R and C, so qelcTonestack::applySection can read
 * both alike. Section order matters in the band split, where weights[i] belongs to sections[i] and
 * weights[4] to the remainder.
 */
#include "dsp/tonestack/qelTonestackDesign.h"

#include "dsp/tonestack/qelInterpolateBreakpoints.h"
#include "framework/qelNumeric.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float k = 1e3f;
constexpr float M = 1e6f;
constexpr float nF = 1e-9f;
constexpr float pF = 1e-12f;

float dB(float x) { return static_cast<float>(qelDbToLinear(x)); }
float par(float a, float b) { return static_cast<float>(qelParallel(a, b)); }

// C2 = 0 marks the low-pass part as absent; the gain stays 0, a silent section, until withGain
// sets it.
qelTonestackSection high(float R, float C) { return {R, C, 0.0f, 0.0f, 0.0f}; }
qelTonestackSection highLow(float R1, float C1, float R2, float C2) { return {R1, C1, R2, C2, 0.0f}; }
qelTonestackSection withGain(qelTonestackSection s, float gain) {
  s.fGain = gain;
  return s;
}

// Direct three-section network.
void appendDirect(qelTonestackDesign& d, int32_t id, float b, float m, float t, bool variant) {
  using D = qelTonestackDesign;
  float Ct = 0, Rt = 0, Gt = 0, Cb = 0, Rb = 0, Rs = 0, Cm = 0, Gm = 0, makeup = 0;
  switch (id) {
    case 0:
    case 10:
    case 6: {
      Rt = 220 * k;
      // The mid pot's unused part adds to the bass resistance: b = 0 and m = 0.5 leave 12.5 k.
      // With b = 0 and m = 1 it reaches 0, which applySection floors before dividing.
      Rb = 25 * k * (1 - m) + 1 * M * D::taperLog1000(b);
      Gt = t;
      makeup = -5;
      if (id == 6) {
        // The divider's total is fixed at Rs plus the whole 25 k pot (47 + 25 = 72 k here, 33 + 25
        // = 58 k below), so this gain is linear in m and peaks at 25 / 72, about 0.35.
        Ct = 680 * pF, Cb = 20 * nF, Rs = 47 * k, Cm = 20 * nF, Gm = 25 * k * m / (72 * k);
      } else {
        Ct = (id == 0 ? 470 : 250) * pF, Cb = 22 * nF, Rs = 33 * k, Cm = 22 * nF, Gm = 25 * k * m / (58 * k);
      }
      break;
    }
    case 1:
    case 3:
    case 7: {
      Rt = 250 * k;
      Gt = D::taperLog5(t);
      Cb = 100 * nF;
      Rb = 250 * k * D::taperLog1000(b);
      Cm = 47 * nF;
      if (id == 1) {
        // Here the divider's total grows with m as well: full mid gives 10 / 110, about 0.09.
        Ct = 250 * pF, Rs = 100 * k, Gm = 10 * k * m / (100 * k + 10 * k * m), makeup = -1;
      } else if (id == 3) {
        Ct = 150 * pF, Rs = 75 * k, Gm = 30 * k * m / (75 * k + 30 * k * m), makeup = -2;
      } else {
        // This type ignores the mid control. A fixed resistor sets the mid level instead: 8.2 /
        // 108.2 is about 0.076, and the variant's 2 / 102 about 0.02.
        const float Rx = variant ? 2 * k : 8.2f * k;
        Ct = 500 * pF, Rs = 100 * k, Gm = Rx / (100 * k + Rx), makeup = -1;
        if (variant) Cm = 94 * nF;
      }
      break;
    }
    default:
      return;
  }
  // Treble, bass and mid sections in that order. The bass section keeps gain 1 because its control
  // acts through Rb, which moves the high-pass corner.
  d.append(withGain(high(Rt, Ct), Gt));
  d.append(withGain(highLow(Rb, Cb, Rs, Cm), 1.0f));
  d.append(withGain(high(Rs, Cm), Gm));
  d.makeupDb = makeup;
}

// Pot-and-slope network: component values per id.
struct PotSlopeRow {
  int32_t id;
  float Rs, Rt, Rb, Rm, Ct, Cb, Cm, RL, makeupDb;
  float bassBase;  // taperPower base of the bass position
  int midTaper;    // 0: linear, 1: taperPower03
  float trebleBase;  // 0: linear, else taperPower base
};

constexpr PotSlopeRow kPotSlope[] = {
    {4, 56 * k, 220 * k, 1 * M, 22 * k, 220 * pF, 22 * nF, 22 * nF, 1 * M, -3.0f, 0.3f, 0, 0.0f},
    {5, 47 * k, 220 * k, 1 * M, 25 * k, 500 * pF, 20 * nF, 20 * nF, 1 * M, 0.0f, 0.3f, 0, 0.0f},
    {11, 47 * k, 250 * k, 1 * M, 25 * k, 570 * pF, 22 * nF, 22 * nF, 500 * k, -2.6f, 0.3f, 0, 0.0f},
    {12, 68 * k, 250 * k, 1 * M, 25 * k, 270 * pF, 22 * nF, 22 * nF, 500 * k, -2.6f, 0.3f, 0, 0.0f},
    {13, 47 * k, 250 * k, 1 * M, 25 * k, 470 * pF, 22 * nF, 22 * nF, 1 * M, -5.0f, 0.3f, 0, 0.0f},
    {14, 33 * k, 250 * k, 1 * M, 25 * k, 570 * pF, 22 * nF, 22 * nF, 1 * M, -5.0f, 0.3f, 0, 0.0f},
    {17, 100 * k, 250 * k, 250 * k, 10 * k, 270 * pF, 100 * nF, 22 * nF, 1.5f * M, -3.7f, 0.3f, 1, 0.2f},
    {18, 100 * k, 250 * k, 1 * M, 20 * k, 270 * pF, 100 * nF, 33 * nF, 750 * k, 0.0f, 0.05f, 1, 0.3f},
    {19, 56 * k, 250 * k, 1 * M, 25 * k, 270 * pF, 22 * nF, 22 * nF, 500 * k, 0.0f, 0.3f, 1, 0.3f},
};

bool appendPotSlope(qelTonestackDesign& d, int32_t id, float b, float m, float t, bool variant, float load) {
  using D = qelTonestackDesign;
  // The row's id is the key, so rows may stand in any order but an id must appear once: the first
  // match wins.
  for (const PotSlopeRow& r : kPotSlope) {
    if (r.id != id) continue;
    float Ct = r.Ct, RL = r.RL;
    if (id == 12 && variant) {
      Ct = 47 * nF;
      RL = par(220 * k, 500 * k);
    }
    // Only this type takes the caller's load. Zero, a negative value or NaN falls back to 500 k,
    // where the level correction is 0 dB.
    if (id == 19) RL = load > 0 ? load : 500 * k;
    const float tb = D::taperPower(b, r.bassBase);
    const float tm = r.midTaper == 1 ? D::taperPower03(m) : m;
    // Base 0 must not reach taperPower: its log(0) would turn into NaN at full treble.
    const float tt = r.trebleBase > 0 ? D::taperPower(t, r.trebleBase) : t;
    d.appendStackSections(r.Rs, r.Rt, r.Rb, r.Rm, Ct, r.Cb, r.Cm, RL, tb, tm, tt);
    d.makeupDb = r.makeupDb;
    return true;
  }
  // The design is untouched here, so an unknown id ends up with no sections.
  return false;
}

// This network has no mid control. Rtl and Rbl are the tapered parts of two 1 M pots; the
// remainder of each pot enters the other resistances.
void appendFox(qelTonestackDesign& d, float b, float t) {
  using D = qelTonestackDesign;
  const float tb = D::taperLog5(b);
  const float tt = D::taperLog5(t);
  const float Rtl = 1 * M * tt;
  const float Rbl = 1 * M * tb;
  const float Rbh = par(1 * M - Rbl, 10 * k);
  d.append(withGain(high(par(Rtl, 600 * k) + (1 * M - Rtl), 47 * pF), 0.64102566f * tt));
  // This level falls as treble rises, because Rtl loads the divider: the factor 600 / (600 + Rtl
  // in k) goes from 1 at tt = 0 to 0.375 at tt = 1.
  d.append(withGain(high(156 * k, 44 * nF), 0.060240965f * 600 * k / (600 * k + Rtl)));
  // The gain is the product of two dividers; at tb = 0 Rbl is 0 and the section is silent.
  d.append(withGain(highLow(Rbh + 156 * k, 22 * nF, par(par(156 * k, 600 * k), 1 * M - Rbh), 22 * nF),
                    Rbl / (Rbl + 156 * k) * 600 * k / (600 * k + Rbh + Rtl)));
  d.makeupDb = 0;
}

// First-order table network.
constexpr qelBreakpoint kSherA[] = {{1, -11.5f}, {0.7f, -14}, {0.5f, -17.4f}, {0.2f, -22.4f}, {0.1f, -26.2f}, {0, -31.2f}};
constexpr qelBreakpoint kSherB[] = {{0, 380}, {0.1f, 340}, {0.2f, 330}, {0.3f, 320}, {0.4f, 300}, {0.7f, 270}, {1, 260}};
constexpr qelBreakpoint kSherC[] = {{0, 1600}, {0.1f, 1500}, {0.2f, 1400}, {0.3f, 1300}, {0.4f, 1200}, {0.7f, 1100}, {1, 980}};
constexpr qelBreakpoint kSherD[] = {{0, -50}, {0.1f, -35.7f}, {0.2f, -25.2f}, {0.3f, -23.6f}, {0.4f, -21.6f}, {0.7f, -19.3f}, {1, -13.8f}};
constexpr qelBreakpoint kSherE[] = {{0, -50}, {1, -20}};

// Bass sets the level of a 350 Hz low-pass, mid moves both corners and the level of the second
// section, and treble sets the level of a 5 kHz high-pass. The fourth section is a fixed
// contribution at -30 dB that no control changes.
void appendSherff(qelTonestackDesign& d, float b, float m, float t) {
  using D = qelTonestackDesign;
  const float tb = D::taperLog5(b);
  const float tm = D::taperLog5(m);
  qelTonestackSection s{};
  D::makeFirstOrderSection(0, 350, dB(qelInterpolateBreakpoints(kSherA, tb)), s);
  d.append(s);
  s = {};
  // At tm = 0 this gives a 380 Hz high-pass, a 0.2 * 1600 = 320 Hz low-pass and -50 + 12 = -38 dB;
  // at tm = 1 it gives 260 Hz, 196 Hz and -1.8 dB.
  D::makeFirstOrderSection(qelInterpolateBreakpoints(kSherB, tm), 0.2f * qelInterpolateBreakpoints(kSherC, tm),
                           dB(qelInterpolateBreakpoints(kSherD, tm) + 12), s);
  d.append(s);
  s = {};
  D::makeFirstOrderSection(5000, 0, dB(qelInterpolateBreakpoints(kSherE, t)), s);
  d.append(s);
  s = {};
  D::makeFirstOrderSection(2300, 2300, dB(-30), s);
  d.append(s);
  d.makeupDb = 6;
}

// Band split: corner and weight tables, all with descending arguments.
struct BandSplitTables {
  qelBreakpoint F1[7], F2[7], F3[7], F4[7], W1[7], W2[7], W3[7], W4[7], W5[7];
  // Shorter corner lists are padded with {0, 0} pairs, so each count must equal the pairs written
  // out. Counting a padding pair would pull the corner towards 0 Hz at low settings.
  int nF1, nF2, nF3, nF4;  // the weight tables all hold seven pairs
};

constexpr BandSplitTables kKeshCrunch = {
    {{250, 20000}, {200, 11000}, {150, 8300}, {100, 7350}, {50, 7000}},
    {{250, 17500}, {200, 7000}, {150, 5000}, {100, 4300}, {50, 3886}, {25, 3750}, {5, 3600}},
    {{250, 655}, {200, 480}, {150, 420}, {100, 390}, {50, 370}},
    {{250, 610}, {200, 425}, {150, 375}, {100, 355}, {50, 350}},
    {{250, 10}, {200, -0.5f}, {150, -6.1f}, {100, -10.6f}, {50, -16}, {25, -20.5f}, {5, -28}},
    {{250, 12.5f}, {200, 1.36f}, {150, -4.3f}, {100, -9}, {50, -14.7f}, {25, -19.4f}, {5, -27}},
    {{250, 1.1f}, {200, -7.2f}, {150, -12}, {100, -16}, {50, -21}, {25, -25}, {5, -35}},
    {{250, -0.2f}, {200, -9}, {150, -14}, {100, -18}, {50, -22}, {25, -26}, {5, -35}},
    {{250, 16}, {200, 7}, {150, 0.5f}, {100, -5.5f}, {50, -13}, {25, -20}, {5, -35}},
    5, 7, 5, 5,
};

constexpr BandSplitTables kKeshUltra = {
    {{250, 22000}, {200, 11200}, {150, 8200}, {100, 7000}, {50, 6500}},
    {{250, 19000}, {200, 8000}, {150, 5300}, {100, 4300}, {50, 3750}, {25, 3600}, {5, 3425}},
    {{250, 660}, {200, 490}, {150, 425}, {100, 390}, {50, 370}, {25, 350}},
    {{250, 610}, {200, 420}, {150, 360}, {100, 337}},
    {{250, 11.9f}, {200, 2}, {150, -3.6f}, {100, -8.5f}, {50, -15}, {25, -20}, {5, -28}},
    {{250, 14}, {200, 4.4f}, {150, -1.5f}, {100, -6.9f}, {50, -13.5f}, {25, -18.8f}, {5, -27}},
    {{250, 2}, {200, -5}, {150, -9.6f}, {100, -14}, {50, -19.5f}, {25, -25}, {5, -35}},
    {{250, 0.5f}, {200, -7.2f}, {150, -12}, {100, -16}, {50, -21}, {25, -25}, {5, -33}},
    {{250, 16}, {200, 7}, {150, 0.6f}, {100, -5.5f}, {50, -13.4f}, {25, -19}, {5, -24}},
    5, 7, 6, 4,
};

void appendBandSplit(qelTonestackDesign& d, const BandSplitTables& tb, float b, float m, float t) {
  using D = qelTonestackDesign;
  // The taper is mirrored on both axes, so the argument rises quickly at first: b = 0 gives 0, b =
  // 0.5 gives 250 * (1 - 0.3) = 175 and b = 1 gives 227.5. The 250 entries are therefore
  // approached but not reached.
  const float vB = 250 * (1 - D::taperPower03(1 - b));
  const float vM = 250 * (1 - D::taperPower03(1 - m));
  const float vT = 250 * (1 - D::taperPower03(1 - t));
  auto at = [](const qelBreakpoint* table, int n, float x) { return qelInterpolateBreakpoints(table, n, x); };
  auto weight = [&](const qelBreakpoint* table, float v) {
    // Levels are relative to the table's entry at 250. For kKeshCrunch at b = 0.5, W5 at 175 reads
    // 3.75 dB, less 16 dB makes -12.25 dB.
    return qelDbToLinear(at(table, 7, v) - at(table, 7, 250));
  };
  d.parallel = false;
  d.weights[0] = weight(tb.W1, vT);
  d.weights[1] = weight(tb.W2, vT);
  d.weights[2] = weight(tb.W3, vM);
  d.weights[3] = weight(tb.W4, vM);
  d.weights[4] = weight(tb.W5, vB);
  const float corners[4] = {at(tb.F1, tb.nF1, vT), at(tb.F2, tb.nF2, vT), at(tb.F3, tb.nF3, vM),
                            at(tb.F4, tb.nF4, vM)};
  for (float corner : corners) {
    // Each split point is a plain high-pass at unity gain; the -1 drops the low-pass part, and the
    // band levels live in the weights alone.
    qelTonestackSection s{};
    D::makeFirstOrderSection(corner, -1, 1, s);
    d.append(s);
  }
  d.makeupDb = 0;
}

}  // namespace

float qelTonestackDesign::taperPower(float x, float base) {
  const float xc = std::clamp(x, 0.0f, 1.0f);
  // Computes base^(2 * (1 - x)), which ends at base squared, not at zero: base 0.3 gives 0.09 at
  // 0, 0.3 at the middle and 1 at the top. The base must be above 0.
  return static_cast<float>(std::exp(std::log(static_cast<double>(base)) * 2.0 * (1.0 - xc)));
}

// The logarithmic tapers clamp too: a position past the pot's end would take the log of a negative.
float qelTonestackDesign::taperLog5(float x) {
  const double xc = std::clamp(x, 0.0f, 1.0f);
  // Runs from exactly 0 to 1, with about 0.30 at the middle position.
  return static_cast<float>(1.0 - std::log(1.0 + 5.0 * (1.0 - xc)) / std::log(6.0));
}

float qelTonestackDesign::taperLog1000(float x) {
  const double xc = std::clamp(x, 0.0f, 1.0f);
  // Same shape with a far steeper end: the middle position gives only about 0.10.
  return static_cast<float>(1.0 - std::log(1.0 + 1000.0 * (1.0 - xc)) / std::log(1001.0));
}

// With R fixed at 1 the capacitor alone carries the corner, C = 1 / (2 pi f), which applySection
// inverts. A dropped part gets C = 0, the mark for absent.
void qelTonestackDesign::makeFirstOrderSection(float highPassHz, float lowPassHz, float gain,
                                               qelTonestackSection& out) {
  out.fR1 = 1;
  out.fC1 = highPassHz >= 1 ? 1 / (6.283185f * highPassHz) : 0.0f;
  out.fR2 = 1;
  out.fC2 = lowPassHz >= 1 ? 1 / (6.283185f * lowPassHz) : 0.0f;
  out.fGain = gain;
}

void qelTonestackDesign::append(const qelTonestackSection& section) {
  // Sections beyond the eighth are dropped without notice, which keeps count within the array.
  if (count < kMaxSections) sections[count++] = section;
}

// The load acts twice: in parallel with the treble resistor, and as a level cut on the bass and
// mid sections. A 150 k load gives (150 - 500) * 4 / 350 = -4 dB; loads above 500 k give no boost.
// Full treble also lowers the bass section by 3 dB.
void qelTonestackDesign::appendStackSections(float Rs, float Rt, float Rb, float Rm, float Ct, float Cb, float Cm,
                                             float RL, float tb, float tm, float tt) {
  // Level correction in dB: 0 at a 500 k load, about -5.7 dB at none.
  const float kdB = RL <= 500 * k ? (RL - 500 * k) * 4 / (350 * k) : 0.0f;
  append(withGain(high(par(RL, Rt), Ct), tt));
  append(withGain(highLow(Rb * tb, Cb, Rs, Cm), dB(kdB) * tb * dB(-3 * tt)));
  append(withGain(high(Rs, Cm), dB(kdB) * Rm * tm / (Rm * tm + Rs)));
}

void qelTonestackDesign::appendStackSectionsAlt(float Rs, float Rt, float Rb, float Rm, float Ct, float Cb,
                                                float Cm, float tb, float tm, float tt) {
  append(withGain(high(Rt, Ct), tt));
  append(withGain(highLow(Rb * tb, Cb, Rs, Cm / 2), tb * dB(-3 * tt)));
  // Half the mid pot forms the lower arm of the divider: type 22 at full mid has 25 k against 68
  // k, a gain of about 0.27, and at tm = 0 the section is silent.
  const float Rmid = Rm * tm / 2;
  append(withGain(highLow(Rs, Cm / 2, Rmid, 15 * nF), Rmid / (Rmid + Rs)));
}

qelTonestackDesign qelTonestackDesign::forType(int32_t id, float b, float m, float t, bool variant,
                                               float loadResistance) {
  qelTonestackDesign d;
  switch (id) {
    case 9:
      // Even this type needs a section, since an empty design means no recipe. 1 M with 22 nF puts
      // the high-pass near 7.2 Hz, and the controls have no effect.
      d.append(withGain(high(1 * M, 22 * nF), 1.0f));
      break;
    case 0:
    case 10:
    case 6:
    case 1:
    case 3:
    case 7:
      appendDirect(d, id, b, m, t, variant);
      break;
    case 8:
      appendFox(d, b, t);
      break;
    case 2:
      appendSherff(d, b, m, t);
      break;
    case 16:
      appendBandSplit(d, kKeshCrunch, b, m, t);
      break;
    case 15:
    case 20:
      appendBandSplit(d, kKeshUltra, b, m, t);
      break;
    case 22:
      // Only bass is tapered here, down to 0.01 of the pot at position 0; mid and treble enter
      // linearly.
      d.appendStackSectionsAlt(68 * k, 250 * k, 250 * k, 50 * k, 270 * pF, 100 * nF, 47 * nF, taperPower01(b), m, t);
      d.makeupDb = -2.9f;
      break;
    default:
      appendPotSlope(d, id, b, m, t, variant, loadResistance);
      break;
  }
  return d;
}
