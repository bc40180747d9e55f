#include "impulses/qelImpulseDesigner.h"

#include "framework/qelmmFileHandling.h"

#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kEncoding = 7;  // marker integer of the shipped files

// A second-order section (RBJ cookbook) run in double precision.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  static Biquad make(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
  }
  static Biquad highpass(double fs, double f, double q) {
    const double w = 2 * kPi * f / fs, c = std::cos(w), a = std::sin(w) / (2 * q);
    return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
  }
  static Biquad lowpass(double fs, double f, double q) {
    const double w = 2 * kPi * f / fs, c = std::cos(w), a = std::sin(w) / (2 * q);
    return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
  }
  static Biquad peak(double fs, double f, double q, double dB) {
    const double A = std::pow(10.0, dB / 40), w = 2 * kPi * f / fs, c = std::cos(w), a = std::sin(w) / (2 * q);
    return make(1 + a * A, -2 * c, 1 - a * A, 1 + a / A, -2 * c, 1 - a / A);
  }
};

// A cabinet: cone resonance, box, microphone and position.
struct Cabinet {
  double resonance;   // Hz, the speaker's resonance in the box
  double resonanceQ;  // closed backs ring more than open ones
  double presence;    // Hz, the cone's breakup peak
  double presenceDb;
  double mid;         // Hz, a dip or bump of the box and microphone
  double midDb;
  double rollOff;     // Hz, where the steep fall starts
  bool openBack;      // the rear wave returns delayed and inverted: comb in the lows
  double offAxis;     // 0 on the cone's axis .. 1 at its edge: darker, less presence
};

std::vector<float> designCabinet(const Cabinet& k) {
  const double fs = 48000;
  const int32_t n = 1536;
  std::vector<Biquad> chain = {
      Biquad::highpass(fs, k.resonance * 0.8, k.resonanceQ),
      Biquad::peak(fs, k.resonance, 1.2, 9.0),  // the cone's resonance in the box
      Biquad::peak(fs, k.presence, 1.4, k.presenceDb * (1.0 - 0.6 * k.offAxis)),
      Biquad::peak(fs, k.mid, 1.0, k.midDb),
      Biquad::lowpass(fs, k.rollOff * (1.0 - 0.3 * k.offAxis), 0.9),
      Biquad::lowpass(fs, k.rollOff * 1.25 * (1.0 - 0.3 * k.offAxis), 0.6),
      Biquad::lowpass(fs, 9000.0, 0.7),
  };
  std::vector<double> h(n, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    double v = i == 0 ? 1.0 : 0.0;
    for (Biquad& f : chain) v = f.step(v);
    h[i] = v;
  }
  if (k.openBack) {
    // The rear wave: 1.1 ms later, inverted, weaker.
    const int32_t d = 53;
    for (int32_t i = n - 1; i >= d; --i) h[i] -= 0.3 * h[i - d];
  }
  // A short fade keeps the end quiet; peak 0.9 leaves the trimming a natural tail.
  double peakValue = 0;
  for (double v : h) peakValue = std::max(peakValue, std::fabs(v));
  std::vector<float> out(n);
  for (int32_t i = 0; i < n; ++i) {
    const double fade = i < n - 256 ? 1.0 : 0.5 * (1.0 + std::cos(kPi * (i - (n - 256)) / 256.0));
    out[i] = static_cast<float>(0.9 * h[i] / peakValue * fade);
  }
  return out;
}

// A fixed pseudo-random sequence (xorshift), uniform in [-1, 1).
struct Noise {
  uint32_t state;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// A room: noise in three bands, each dying away with its own time.
std::vector<float> designRoom(double seconds, double rtLow, double rtMid, double rtHigh, double preDelay, uint32_t seed) {
  const double fs = 16000;
  const int32_t n = static_cast<int32_t>(seconds * fs);
  Noise noise{seed};
  Biquad low = Biquad::lowpass(fs, 400, 0.7), high = Biquad::highpass(fs, 2500, 0.7);
  const int32_t start = static_cast<int32_t>(preDelay * fs);
  std::vector<float> out(n, 0.0f);
  for (int32_t i = 0; i < n; ++i) {
    const double x = noise.next();
    const double l = low.step(x), h = high.step(x), m = x - l - h;
    const double t = i >= start ? (i - start) / fs : 0.0;
    // 60 dB down after rt seconds: exp(-6.9 t / rt).
    const double y = l * std::exp(-6.9 * t / rtLow) + m * std::exp(-6.9 * t / rtMid) + h * std::exp(-6.9 * t / rtHigh);
    const double attack = i < start ? 0.0 : std::min(1.0, (i - start) / (0.004 * fs));
    const double fade = i < n - 800 ? 1.0 : (n - i) / 800.0;
    out[i] = static_cast<float>(0.5 * y * attack * fade);
  }
  // Early reflections of the nearest walls.
  const double taps[][2] = {{0.0, 0.9}, {0.011, -0.5}, {0.017, 0.4}, {0.023, -0.3}};
  for (const auto& tap : taps) {
    const int32_t at = start + static_cast<int32_t>(tap[0] * fs);
    if (at < n) out[at] += static_cast<float>(tap[1]);
  }
  return out;
}

// A spring: echoes of one round trip after another, each a falling chirp (high
// frequencies travel the spring faster), more smeared and weaker every time.
std::vector<float> designSpring(double seconds, double roundTrip, double decay, double top, uint32_t seed) {
  const double fs = 16000;
  const int32_t n = static_cast<int32_t>(seconds * fs);
  std::vector<double> y(n, 0.0);
  for (int32_t echo = 0;; ++echo) {
    const double at = 0.004 + echo * roundTrip;
    if (at >= seconds) break;
    const double length = 0.012 + 0.006 * echo;  // dispersion grows with distance
    const double gain = std::pow(decay, echo) * (echo % 2 == 0 ? 1.0 : -1.0);
    const int32_t first = static_cast<int32_t>(at * fs);
    const int32_t count = static_cast<int32_t>(length * fs);
    double phase = 0;
    for (int32_t i = 0; i < count && first + i < n; ++i) {
      const double u = static_cast<double>(i) / count;
      const double f = top * std::pow(150.0 / top, u);  // falling sweep
      phase += 2 * kPi * f / fs;
      const double window = std::sin(kPi * u);
      y[first + i] += gain * window * std::sin(phase);
    }
  }
  Noise noise{seed};
  Biquad body = Biquad::peak(fs, 2200, 1.0, 6.0);
  std::vector<float> out(n);
  for (int32_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / fs;
    const double hiss = 0.02 * noise.next() * std::exp(-4.0 * t);
    const double fade = i < n - 800 ? 1.0 : (n - i) / 800.0;
    out[i] = static_cast<float>(0.45 * body.step(y[i] + hiss) * fade);
  }
  return out;
}

qelDesignedImpulse cabinetFile(const std::string& path, const Cabinet& k) {
  return {"impulses/" + path, 48000, false, designCabinet(k)};
}

}  // namespace

std::vector<qelDesignedImpulse> qelDesignShippedImpulses() {
  // Closed 4x12s ring low and tight; the open 2x12 is looser with the rear wave's comb.
  const Cabinet closed{105, 1.6, 2800, 6.0, 550, -3.0, 5200, false, 0.0};
  const Cabinet duskan{100, 1.7, 3200, 7.0, 500, -4.0, 5400, false, 0.0};
  const Cabinet oberlin{110, 1.4, 2500, 5.0, 800, 2.0, 5000, false, 0.0};
  const Cabinet kesh{95, 1.8, 3600, 6.5, 450, -5.0, 5600, false, 0.0};
  const Cabinet lorimer{115, 1.3, 2300, 4.5, 700, 2.5, 4800, true, 0.0};
  const Cabinet tarn{100, 1.5, 3000, 6.0, 650, -2.0, 5100, false, 0.0};
  auto off = [](Cabinet k) {
    k.offAxis = 1.0;
    return k;
  };
  // A microphone with a darker voice rolls off earlier.
  auto dark = [](Cabinet k, double factor) {
    k.rollOff *= factor;
    return k;
  };
  const std::string c = "Brennix Collection/";
  std::vector<qelDesignedImpulse> files = {
      cabinetFile("Default 4x12.ewav", closed),
      cabinetFile(c + "Duskan 4x12/sx57 (a).ewav", duskan),
      cabinetFile(c + "Duskan 4x12/sx57 (b).ewav", off(duskan)),
      cabinetFile(c + "Duskan 4x12/mdx421.ewav", dark(duskan, 0.9)),
      cabinetFile(c + "Oberlin 4x12/mdx441 (a).ewav", oberlin),
      cabinetFile(c + "Oberlin 4x12/mdx441 (b).ewav", off(oberlin)),
      cabinetFile(c + "Oberlin 4x12/sx57 (a).ewav", dark(oberlin, 1.05)),
      cabinetFile(c + "Kesh 4x12/bo bmx3 (a).ewav", dark(kesh, 0.85)),
      cabinetFile(c + "Kesh 4x12/bo bmx3 (b).ewav", off(dark(kesh, 0.85))),
      cabinetFile(c + "Kesh 4x12/sx57 (a).ewav", kesh),
      cabinetFile(c + "Lorimer 2x12/mdx421.ewav", lorimer),
      cabinetFile(c + "Lorimer 2x12/sx57 (b).ewav", off(lorimer)),
      cabinetFile(c + "Lorimer 2x12/bo bmx3 (a).ewav", dark(lorimer, 0.85)),
      cabinetFile(c + "Tarn 4x12/mdx441 (a).ewav", tarn),
      cabinetFile(c + "Tarn 4x12/sx7 (b).ewav", off(dark(tarn, 0.92))),
      cabinetFile(c + "Tarn 4x12/sx57 (a).ewav", dark(tarn, 1.05)),
  };
  files.push_back({"reverbs/Default.ewav", 16000, true, designRoom(1.0, 1.1, 0.9, 0.45, 0.012, 0x1234567u)});
  files.push_back({"reverbs/Amps/Duskan.ewav", 16000, true, designSpring(0.9, 0.037, 0.72, 3800, 0x2345678u)});
  files.push_back({"reverbs/Amps/Lorimer spring.ewav", 16000, true, designSpring(1.2, 0.031, 0.78, 4200, 0x3456789u)});
  files.push_back({"reverbs/Rooms/Small room.ewav", 16000, true, designRoom(0.5, 0.45, 0.35, 0.2, 0.004, 0x456789au)});
  files.push_back({"reverbs/Rooms/Hall.ewav", 16000, true, designRoom(1.6, 2.0, 1.6, 0.8, 0.025, 0x56789abu)});
  return files;
}

float qelPcm16Value(float sample) {
  const double v = std::clamp(std::nearbyint(static_cast<double>(sample) * 32767.0), -32768.0, 32767.0);
  return static_cast<float>(v / 32767.0);  // the reader scales 16-bit samples by 1 / 32767
}

bool qelWriteDesignedImpulse(const qelDesignedImpulse& impulse, const std::string& dataDir) {
  const wxString path = wxString::FromUTF8((dataDir + "/" + impulse.path).c_str());
  wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  qelmmFileHandling file(path, qelContainerKind::kRiff, true);
  if (!file.isOpen() || !file.writeEncodingMarker(kEncoding, wxString())) return false;
  const int32_t frames = static_cast<int32_t>(impulse.samples.size());
  // fmt: PCM 16 bit or IEEE float 32 bit, mono. The data chunk goes through the chunk
  // writer, which scrambles it with the marker's key.
  const uint16_t tag = impulse.pcm16 ? 1 : 3, bits = impulse.pcm16 ? 16 : 32, align = bits / 8;
  const uint32_t rate = static_cast<uint32_t>(impulse.sampleRate), bytesPerSecond = rate * align;
  uint8_t format[16] = {};
  auto put = [&](int32_t at, uint32_t v, int32_t n) {
    for (int32_t i = 0; i < n; ++i) format[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(0, tag, 2);
  put(2, 1, 2);
  put(4, rate, 4);
  put(8, bytesPerSecond, 4);
  put(12, align, 2);
  put(14, bits, 2);
  std::vector<uint8_t> data(static_cast<size_t>(frames) * align);
  for (int32_t i = 0; i < frames; ++i) {
    if (impulse.pcm16) {
      const int16_t v = static_cast<int16_t>(std::lrint(std::clamp(static_cast<double>(impulse.samples[i]) * 32767.0, -32768.0, 32767.0)));
      data[2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF);
      data[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
    } else {
      std::memcpy(&data[4 * static_cast<size_t>(i)], &impulse.samples[i], 4);
    }
  }
  const bool ok = file.writeChunkByIndex(qelChunkIndex::kFmt, format, sizeof format) &&
                  file.writeChunkByIndex(qelChunkIndex::kData, data.data(), static_cast<int64_t>(data.size()));
  return file.close() && ok;
}
