/*
 * Composes finished strings for panel tips and labels from plain values and keeps no state between
 * calls.
 */
#include "gui/panels/effects/qelEffectTexts.h"

#include <wx/filename.h>

#include <cmath>
#include <cstdio>

wxString qelDelayTipText(float delayMs) {
  static const char* const kHint = "\n(Press and hold SHIFT for greater precision.)";
  char head[96];
  // NaN and infinity become 0 here, so they take the branch without a tempo.
  const double v = std::isfinite(delayMs) ? static_cast<double>(delayMs) : 0.0;
  if (v > 0.0) {
    // The tempo is divided in single precision, as the figure the user reads always was.
    const float bpm = 60000.0f / static_cast<float>(v);
    // For 350 ms, 60000 / 350 is about 171.43 and prints as 171 BPM. The two figures are rounded
    // separately, so 0.3 ms reads as 0 ms with 200000 BPM.
    std::snprintf(head, sizeof head, "Delay: %.0f ms (%.0f BPM)", v, static_cast<double>(bpm));
  } else {
    std::snprintf(head, sizeof head, "Delay: %.0f ms", v);
  }
  return wxString::FromUTF8(head) + kHint;
}

wxString qelLoadTipText(bool cabinet, const wxString& dataDirectory) {
  const wxString head = cabinet
                            ? "Load external *.wav IR file. (Only the file name will be stored in preset.)\n"
                            : "Load external *.wav file. (Only the file name will be stored in preset.)\n";
  return head + "Please consider copying the file(s) or directory directly into\n\n" + dataDirectory +
         wxFileName::GetPathSeparator() + (cabinet ? "impulses" : "reverbs") +
         "\n\ninstead of using \"Load\".";
}

wxString qelVstProductName(const wxString& pluginName) {
  return pluginName.empty() ? wxString("Tessaron VST host") : pluginName;
}
