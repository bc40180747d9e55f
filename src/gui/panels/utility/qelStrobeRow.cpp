#include "gui/panels/utility/qelStrobeRow.h"

#include "gui/panels/qelPanelReadings.h"
#include "gui/skin/qelBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

float qelStrobeRow::nextOffset(float offset, float cents) {
  return qelWrapStrobePhase(qelBoundedReading(offset, 1e6f) + qelBoundedReading(cents, kMaxCents), kSpacing);
}

float qelStrobeRow::brightness(float clarity) {
  const float q = std::max(0.0f, qelBoundedReading(clarity, 1e6f));
  return std::min(1.0f, q * 0.03f);
}

wxColour qelStrobeRow::colourOf(float clarity) {
  const float b = brightness(clarity);
  return wxColour(static_cast<unsigned char>(std::min(255.0f, b * 255.0f)),
                  static_cast<unsigned char>(std::min(255.0f, b * 66.0f)),
                  static_cast<unsigned char>(std::min(255.0f, b * 66.0f)));
}

wxString qelStrobeRow::readout(float cents, float clarity) {
  if (brightness(clarity) < 0.25f) return wxString();
  char text[32];
  std::snprintf(text, sizeof text, "(%d)", static_cast<int>(qelBoundedReading(cents, kMaxCents)));
  return wxString::FromUTF8(text);
}

void qelStrobeRow::draw(qelBitmap& target, const qelBitmap* background, float cents, float clarity) {
  if (background) target.drawBitmap(background, 0, 0, 0.75f);
  m_fOffset = nextOffset(m_fOffset, cents);
  const wxColour colour = colourOf(clarity);
  for (int j = 0; j < 10; ++j) {
    const int x = static_cast<int>(static_cast<float>(j) * kSpacing + m_fOffset);
    target.fillRect(colour, x, 6, x + 15, 20, 3, 3, target.m_iWidth - 3, target.m_iHeight - 3);
  }
}
