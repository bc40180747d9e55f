#include "app/audio/qelAudioLibraryMessages.h"

#include "framework/qelLog.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cstdarg>
#include <cstdio>

namespace {

void alsaMessage(const char* file, int line, const char* function, int err, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  QEL_LOG(QEL_LOG_TEXTDUMP, "ALSA lib %s:%d:(%s) %s%s%s", file ? file : "", line, function ? function : "", text,
          err != 0 ? ": " : "", err != 0 ? snd_strerror(err) : "");
}

void jackError(const char* text) { QEL_LOG(QEL_LOG_TEXTDUMP, "JACK: %s", text ? text : ""); }
void jackInfo(const char* text) { QEL_LOG(QEL_LOG_TEXTDUMP, "JACK info: %s", text ? text : ""); }

}  // namespace

void qelRouteAudioLibraryMessages() {
  snd_lib_error_set_handler(&alsaMessage);
  jack_set_error_function(&jackError);
  jack_set_info_function(&jackInfo);
}
