#include "gui/panels/utility/qelTunerDisplay.h"

#include "gui/panels/qelPanelReadings.h"
#include "gui/panels/utility/qelTunerNotes.h"
#include "gui/skin/qelBitmap.h"

#include <cmath>

namespace {
constexpr float kDegrees = 3.1415f * 2.0f / 360.0f;  // the dial was always laid out with this pi
const wxColour kRed(255, 66, 66);
const wxColour kDim(150, 70, 70);
}  // namespace

float qelTunerDisplay::angleOf(float cents) { return (cents * 1.45f - 90.0f) * kDegrees; }

void qelTunerDisplay::drawScale(qelBitmap& dial) {
  const float px = static_cast<float>(dial.m_iWidth / 2), py = static_cast<float>(dial.m_iHeight - 5);
  for (int c = -50; c <= 50; c += 10) {
    if (c == 0) continue;
    const float a = angleOf(static_cast<float>(c));
    dial.drawLine(px + 84.0f * std::cos(a), py + 84.0f * std::sin(a), px + 91.0f * std::cos(a),
                  py + 91.0f * std::sin(a), wxColour(64, 64, 64), 0.5f);
  }
}

void qelTunerDisplay::begin(int32_t note, float cents, float clarity) {
  m_bNoteValid = qelIsTunerNote(note);
  m_iNote = std::clamp<int32_t>(note, 0, kTunerNoteCount - 1);
  m_fCents = qelBoundedReading(cents, kMaxCents);
  m_fClarity = std::max(0.0f, qelBoundedReading(clarity, 1e6f));
  m_fChange = std::fabs((100.0f * static_cast<float>(m_iNote) + m_fCents) -
                        (100.0f * static_cast<float>(m_iLastNote) + m_fLastCents));
  m_bDialName = false;
  m_bStrobeName = false;
}

float qelTunerDisplay::drawDial(qelBitmap& target, const qelBitmap* background, const NameSource& name) {
  target.drawBitmap(background, 0, 0, kFade);
  const float opacity = std::max(0.0f, 0.5f - 0.03f * m_fChange);
  m_fNeedle = 0.75f * m_fNeedle + 0.25f * m_fCents;
  const float a = angleOf(m_fNeedle);
  const float px = static_cast<float>(target.m_iWidth / 2), py = static_cast<float>(target.m_iHeight - 5);
  target.drawLine(px + 16.0f * std::cos(a), py + 16.0f * std::sin(a), px + 90.0f * std::cos(a),
                  py + 90.0f * std::sin(a), wxColour(0, 0, 0), opacity);
  if (clearNow() && m_fChange < 90.0f) {
    m_bDialName = true;
    target.m_textColour = *wxBLACK;
    target.m_iTextSize = 14;
    target.m_bTextBold = false;
    if (name) target.drawText(name(m_iNote), target.m_iWidth / 2 - 7, target.m_iHeight - 16, 1.0f);
  }
  return opacity;
}

void qelTunerDisplay::drawStrobe(qelBitmap& target, const qelBitmap* background, const NameSource& name) {
  target.drawBitmap(background, 0, 0, kFade);
  if (clearNow() && m_fChange < 50.0f) {
    m_bStrobeName = true;
    target.m_textColour = kRed;
    target.m_iTextSize = 30;
    target.m_bTextBold = true;
    if (name) target.drawText(name(m_iNote), 10, 10, 1.0f);
    m_fStrobeOffset += 0.5f * m_fCents;
    m_fStrobeCents = m_fCents;
    m_fStrobeClarity = m_fClarity;
    m_strobeColour = kRed;
  } else {
    m_fStrobeOffset += m_fStrobeCents * 0.125f * 0.5f * m_fStrobeClarity / 1.5f;
    m_strobeColour = kDim;
  }
  m_fStrobeOffset = wrapStrobe(m_fStrobeOffset);
  for (int i = 0; i < 10; ++i) {
    const int x = static_cast<int>(m_fStrobeOffset + kStrobeSpacing * static_cast<float>(i));
    target.fillRect(m_strobeColour, x, 50, x + 15, 60, 3, 3, target.m_iWidth - 3, target.m_iHeight - 3);
  }
}

float qelTunerDisplay::wrapStrobe(float offset) { return qelWrapStrobePhase(offset, kStrobeSpacing); }

void qelTunerDisplay::end() {
  m_fLastCents = m_fCents;
  m_iLastNote = m_iNote;
  m_fLastClarity = m_fClarity;
}
