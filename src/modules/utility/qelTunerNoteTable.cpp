#include "modules/utility/qelTunerNoteTable.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSteps[12] = {"A %d", "A# %d", "B %d", "C %d", "C# %d", "D %d",
                                    "D# %d", "E %d", "F %d", "F# %d", "G %d", "G# %d"};

// s^n by repeated squaring.
double power(double s, int32_t n) {
  double result = 1;
  for (double base = s; n > 0; n >>= 1, base *= base)
    if (n & 1) result *= base;
  return result;
}

}  // namespace

void qelBuildTunerNotes(qelTunerNote* table, int32_t count, double reference) {
  if (table == nullptr || count <= 0) return;
  std::memset(table, 0, sizeof(qelTunerNote) * static_cast<size_t>(count));
  const double ratio = std::pow(2.0, 1.0 / 12.0);
  const double base = reference * 0.0625;
  const int32_t notes = count < QEL_TUNER_NOTES ? count : QEL_TUNER_NOTES;
  for (int32_t n = 0; n < notes; ++n) {
    table[n].frequency = base * power(ratio, n);
    std::snprintf(table[n].name, sizeof table[n].name, kSteps[n % 12], n / 12);
  }
  if (count > QEL_TUNER_NOTES) std::snprintf(table[QEL_TUNER_NOTES].name, sizeof table[QEL_TUNER_NOTES].name, "-");
}
