#include "app/frame/qelSystemsCheck.h"

#include "app/splash/qelSplash.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

float g_fAlgorithmError = 0.0f;

}  // namespace

qelDenormalSteps qelDenormalDecay() {
  qelDenormalSteps steps;
  float x = 1.0f;
  for (int i = 0; i < 100; ++i) {
    x = x * 0.09f;
    uint32_t word;
    std::memcpy(&word, &x, sizeof word);
    QEL_LOG(QEL_LOG_STATUS, "32 bit Denormal test, float: %.020g, uint word: 0x%08x.", x, word);
    if (x == 0.0f) QEL_LOG(QEL_LOG_STATUS, "Reached zero after %d iterations.", i);
    if (((word >> 23) & 0xFF) == 0) {
      QEL_LOG(QEL_LOG_STATUS, "Reached 32 bit denormal after %d iteration.", i);
      steps.singleStep = i;
      break;
    }
  }
  double y = 1.0;
  for (int i = 0; i < 500; ++i) {
    y = y * 0.0900000035762787;
    uint64_t word;
    std::memcpy(&word, &y, sizeof word);
    QEL_LOG(QEL_LOG_STATUS, "64 bit Denormal test, double: %.020g, uint word: 0x%08x 0x%08x.", y,
            static_cast<uint32_t>(word), static_cast<uint32_t>(word >> 32));
    if (y == 0.0) QEL_LOG(QEL_LOG_STATUS, "Reached zero after %d iterations.", i);
    if (((word >> 52) & 0x7FF) == 0) {
      QEL_LOG(QEL_LOG_STATUS, "Reached 64 bit denormal after %d iteration.", i);
      steps.doubleStep = i;
      break;
    }
  }
  return steps;
}

void qelSystemsCheck() {
  const double value = 36753.0;
  QEL_LOG(QEL_LOG_STATUS, "Test of 32 bit finite. Value: %f wxFinite: %d", value, std::isfinite(value) ? 1 : 0);
  QEL_LOG(QEL_LOG_STATUS, "Test of 64 bit finite. Value: %f wxFinite: %d", value, std::isfinite(value) ? 1 : 0);
  QEL_LOG(QEL_LOG_STATUS, "Denormals dealt with in software.");
  qelDenormalDecay();

  float values[1024];
  for (int k = 0; k < 1024; ++k) {
    values[k] = static_cast<float>(std::rand() % 1000) * 0.057f;
    if (k & 1) values[k] = -values[k];
  }
  const auto t0 = std::chrono::steady_clock::now();
  for (int pass = 0; pass < 10240; ++pass) {
    for (float v : values) {
      float f = static_cast<float>(static_cast<int>(v));
      if (v < 0.0f) f -= 1.0f;
      const float r = v - f;
      g_fAlgorithmError += std::fabs(f + r - v);
    }
  }
  const auto t1 = std::chrono::steady_clock::now();
  if (g_fAlgorithmError > 100.0f) qelMessage(kQelBoxOk, "Algorithm error!");
  if (g_pQelSplash) {
    char line[64];
    std::snprintf(line, sizeof line, "Systems check %d ms.",
                  static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(t1 - t0).count()));
    g_pQelSplash->addLine(line);
  }
}
