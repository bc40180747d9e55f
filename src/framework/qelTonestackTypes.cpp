#include "framework/qelTonestackTypes.h"

#include <iterator>

namespace {
constexpr qelTonestackType qelTonestackTypeTable[] = {
    {9, "No tonestack"},
    {0, "British"},
    {1, "Tweed guitar"},
    {7, "Tweed bass"},
    {8, "Fox"},
    {5, "Flathill \"Orange\""},
    {6, "Flathill \"Red\""},
    {4, "BluesMaker '62"},
    {2, "Sher'ff"},
    {3, "Driver"},
    {10, "ACM 900"},
    {11, "Brennix Tarn"},
    {12, "Brennix Lorimer"},
    {13, "Brennix Fenmore (Lead)"},
    {14, "Brennix Fenmore (Rythm)"},
    {15, "Brennix Kesh (Ultra)"},
    {16, "Brennix Kesh (Crunch)"},
    {17, "Brennix Kesh (Clean)"},
    {18, "Brennix Duskan (Clean)"},
    {19, "Brennix Duskan (Lead)"},
    {20, "Brennix Oberlin (Crunch & Lead)"},
    {22, "Brennix Oberlin (Clean)"},
};
}  // namespace

int32_t getTonestackTypeCount() { return static_cast<int32_t>(std::size(qelTonestackTypeTable)); }

const qelTonestackType* getTonestackType(int32_t position) {
  if (position < 0 || position >= getTonestackTypeCount()) return nullptr;
  return &qelTonestackTypeTable[position];
}

int32_t findTonestackPosition(int32_t id) {
  for (int32_t i = 0; i < getTonestackTypeCount(); ++i)
    if (qelTonestackTypeTable[i].id == id) return i;
  return -1;
}
