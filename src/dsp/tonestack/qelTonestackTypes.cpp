/*
 * Maps list positions to stack type ids and display names. Position and id are different numbers:
 * position 1 holds id 0, and the id is what qelTonestackDesign::forType expects.
 */
#include "dsp/tonestack/qelTonestackTypes.h"

namespace {

// Each id listed has a recipe in forType; a new row needs one too, or its design stays empty.
constexpr qelTonestackTypeEntry kTypes[] = {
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
constexpr int kTypeCount = static_cast<int>(sizeof(kTypes) / sizeof(kTypes[0]));
static_assert(kTypeCount == 22);

}  // namespace

int getTonestackTypeCount() { return kTypeCount; }

const qelTonestackTypeEntry* getTonestackTypeEntry(int position) {
  // The returned entry lives in static storage, so callers may keep the pointer.
  if (position < 0 || position >= kTypeCount) return nullptr;
  return &kTypes[position];
}
