// The skinned message box of the main GUI.

#include "gui/framework/modal/qelModalWindowStack.h"

#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "framework/qelUnicode.h"
#include "gui/framework/modal/qelMessageComposer.h"
#include "gui/framework/modal/qelMessageDialog.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr std::size_t kTextBytes = 1022;  // the most text a box shows

// Cuts UTF-8 text to at most kTextBytes bytes without splitting a character.
std::string cutText(const char* text) { return qelUtf8Head(text, kTextBytes); }

}  // namespace

int qelModalWindowStack::qelMessage(wxWindow* parent, long style, const char* format, ...) {
  QEL_SCOPE("qelGenericGUI::qelMessage");
  char buffer[1024] = {};
  int n = -1;
  if (format) {
    va_list args;
    va_start(args, format);
    n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
  }
  if (n < 0) {
    QEL_LOG(QEL_LOG_ERROR, "Exception! Format specifier was: %s", format ? format : "(null)");
    return qelMessageComposer::refusingAnswer(style);
  }
  // Text that is not UTF-8 throughout would empty the box.
  return qelMessageText(parent, style, wxString::FromUTF8(qelWellFormedUtf8(cutText(buffer))));
}

int qelModalWindowStack::qelMessageText(wxWindow* parent, long style, const wxString& text) {
  const std::string shown = cutText(text.utf8_str());
  style = qelMessageComposer::normaliseStyle(style);
  QEL_LOG(QEL_LOG_STATUS, "\"%s\"", shown.c_str());
  const int refused = qelMessageComposer::refusingAnswer(style);
  int result = 0;
  {
    qelMessageDialog dialog(parent, style, wxString::FromUTF8(shown));
    result = dialog.ShowModal();
  }
  switch (result) {
    case wxOK: QEL_LOG(QEL_LOG_STATUS, "(User clicks OK)"); return wxOK;
    case wxCANCEL: QEL_LOG(QEL_LOG_STATUS, "(User clicks CANCEL)"); return wxCANCEL;
    case wxYES: QEL_LOG(QEL_LOG_STATUS, "(User clicks YES)"); return wxYES;
    case wxNO: QEL_LOG(QEL_LOG_STATUS, "(User clicks NO)"); return wxNO;
    case 0: QEL_LOG(QEL_LOG_ERROR, "(Return zero. Not possible)"); return refused;
    default: return refused;  // closed without a button (Escape, the window manager)
  }
}
