#include "framework/qelMessage.h"

#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"

#include <wx/defs.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

// The names are the toolkit's own bits, which both boxes read.
static_assert(kQelMessageNoDefault == wxNO_DEFAULT, "the keeping default is the toolkit's own style bit");
static_assert(kQelBoxOk == wxOK && kQelBoxOkWarning == (wxOK | wxICON_WARNING) &&
              kQelBoxOkError == (wxOK | wxICON_ERROR) && kQelBoxOkInfo == (wxOK | wxICON_INFORMATION));
static_assert(kQelBoxYesNo == wxYES_NO && kQelBoxYesNoWarning == (wxYES_NO | wxICON_WARNING) &&
              kQelBoxYesNoCancelWarning == (wxYES_NO | wxCANCEL | wxICON_WARNING));
static_assert(kQelAnswerYes == wxYES && kQelAnswerOk == wxOK && kQelAnswerNo == wxNO && kQelAnswerCancel == wxCANCEL);
// Both keys' bits, which no pressed key gives.
static_assert(kQelAnswerNotShown == (wxYES | wxNO));

namespace {

constexpr size_t kTextSize = 1024;
constexpr int32_t kIconFlags = wxICON_EXCLAMATION | wxICON_HAND | wxICON_QUESTION;

// Guards the counter, the allergic window and the presenter; re-entrant because destroying
// the allergic window may run GUI handlers that ask whether a box is showing.
std::recursive_mutex g_messageLock;
int32_t g_openBoxes = 0;
qelWindowHandle g_allergicWindow = nullptr;
qelMessagePresenter* g_presenter = nullptr;
std::string g_title = "No Title";

// Runs before the modal loop with the message lock held.
void removeAllergicWindow(qelMessagePresenter* presenter) {
  if (!g_allergicWindow) return;
  if (presenter && presenter->isTopLevelWindowOpen(g_allergicWindow)) {
    QEL_LOG(QEL_LOG_STATUS, "Found allergic window. Destroying it...");
    presenter->hideAndDestroy(g_allergicWindow);
  } else {
    QEL_LOG(QEL_LOG_STATUS, "Allergic window not found. Already removed?");
  }
  g_allergicWindow = nullptr;
}

int32_t logAnswer(int32_t result) {
  switch (result) {
    case wxOK: QEL_LOG(QEL_LOG_STATUS, "(User clicks OK)"); return wxOK;
    case wxCANCEL: QEL_LOG(QEL_LOG_STATUS, "(User clicks CANCEL)"); return wxCANCEL;
    case wxYES: QEL_LOG(QEL_LOG_STATUS, "(User clicks YES)"); return wxYES;
    case wxNO: QEL_LOG(QEL_LOG_STATUS, "(User clicks NO)"); return wxNO;
    default: QEL_LOG(QEL_LOG_ERROR, "(Return zero. Not possible)"); return 0;
  }
}

// Shows the box through presenter (none: no box, answer 0) while it counts as open, the
// allergic window removed first. False when the presenter threw.
bool showCounted(qelMessagePresenter* presenter, const std::string& text, const std::string& caption,
                 int32_t style, int32_t& result) {
  {
    std::lock_guard<std::recursive_mutex> guard(g_messageLock);
    ++g_openBoxes;
    removeAllergicWindow(presenter);
  }
  bool failed = false;
  try {
    if (presenter) result = presenter->showModal(text, caption, style);
  } catch (...) {
    failed = true;
  }
  std::lock_guard<std::recursive_mutex> guard(g_messageLock);
  --g_openBoxes;
  return !failed;
}

}  // namespace

int32_t qelMessage(int32_t style, const char* format, ...) {
  QEL_SCOPE("qelMessage");
  char text[kTextSize] = {};
  va_list args;
  va_start(args, format);
  const int n = format ? std::vsnprintf(text, sizeof text, format, args) : -1;
  va_end(args);
  if (n < 0) {
    QEL_LOG(QEL_LOG_ERROR, "Exception! Format specifier was: %s", format ? format : "(null)");
    return kQelAnswerNotShown;
  }
  style = qelMessageIconed(style);
  QEL_LOG(QEL_LOG_STATUS, "\"%s\"", text);

  qelMessagePresenter* presenter;
  std::string caption;
  {
    std::lock_guard<std::recursive_mutex> guard(g_messageLock);
    presenter = g_presenter;
    caption = g_title;
  }
  int32_t result = 0;
  if (!showCounted(presenter, text, caption, style, result)) {
    QEL_LOG(QEL_LOG_ERROR, "Exception! Format specifier was: %s", format);
    return kQelAnswerNotShown;
  }
  // A held box only informs: the caller goes on as after OK, and the click is logged
  // when the box is really answered.
  if (result == qelMessagePresenter::kHeld) return kQelAnswerOk;
  return logAnswer(result);
}

bool qelMessageAsks(int32_t style) {
  return (style & (wxYES | wxNO)) != 0 || ((style & wxOK) != 0 && (style & wxCANCEL) != 0);
}

int32_t qelMessageIconed(int32_t style) {
  if ((style & (kIconFlags | wxICON_INFORMATION)) != 0) return style;
  return style | (qelMessageAsks(style) ? wxICON_QUESTION : wxICON_INFORMATION);
}

int32_t qelMessageShowHeld(qelMessagePresenter& screen, const std::string& text, const std::string& caption,
                           int32_t style) {
  QEL_LOG(QEL_LOG_STATUS, "Showing held box \"%s\"", text.c_str());
  int32_t result = 0;
  if (!showCounted(&screen, text, caption, style, result)) {
    QEL_LOG(QEL_LOG_ERROR, "Exception! The held box could not be shown");
    return 0;
  }
  return logAnswer(result);
}

bool qelMessageIsShowing() {
  std::lock_guard<std::recursive_mutex> guard(g_messageLock);
  return g_openBoxes > 0;
}

void qelMessageSetAllergicWindow(qelWindowHandle window) {
  std::lock_guard<std::recursive_mutex> guard(g_messageLock);
  g_allergicWindow = window;
}

qelMessagePresenter* qelMessageSetPresenter(qelMessagePresenter* presenter) {
  std::lock_guard<std::recursive_mutex> guard(g_messageLock);
  qelMessagePresenter* previous = g_presenter;
  g_presenter = presenter;
  return previous;
}

void qelMessageSetTitle(const std::string& title) {
  std::lock_guard<std::recursive_mutex> guard(g_messageLock);
  g_title = title;
}

std::string qelMessageTitle() {
  std::lock_guard<std::recursive_mutex> guard(g_messageLock);
  return g_title;
}
