#include "app/audio/qelAudioLibraryMessages.h"
#include "support/qelTestLogRecorder.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <portaudio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// What the process writes to its error stream while the call runs.
template <typename Call>
std::string errorOutputOf(Call call) {
  std::fflush(stderr);
  char path[] = "/tmp/qel-stderr-XXXXXX";
  const int file = mkstemp(path);
  const int saved = dup(2);
  dup2(file, 2);
  call();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::remove(path);
  return text;
}

// Probing every device and the absent audio server says a lot; none of it reaches the
// terminal, all of it the session log.
TEST(AudioLibraryMessages, GoToTheSessionLogNotTheTerminal) {
  setenv("JACK_DEFAULT_SERVER", ("qelNoServer" + std::to_string(getpid())).c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  qelTestLogRecorder log;
  const std::string terminal = errorOutputOf([] {
    qelRouteAudioLibraryMessages();
    ASSERT_EQ(Pa_Initialize(), paNoError);
    Pa_Terminate();
    // A device name ALSA does not know: ALSA itself complains.
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "qel_no_such_device", SND_PCM_STREAM_PLAYBACK, 0) == 0) snd_pcm_close(pcm);
  });
  EXPECT_EQ(terminal.find("ALSA lib"), std::string::npos) << terminal;
  EXPECT_EQ(terminal.find("Cannot connect to server"), std::string::npos) << terminal;
  EXPECT_EQ(terminal.find("jack server"), std::string::npos) << terminal;
  EXPECT_GT(log.count(QEL_LOG_TEXTDUMP, "qel_no_such_device"), 0);
  EXPECT_GT(log.count(QEL_LOG_TEXTDUMP, "JACK"), 0) << "the absent server is noted";
}

// The session log's reader tells the sound system's rows from the program's own by the
// source file their tooltip names (the end-to-end log test bounds only the program's):
// every one of them names the file that routes them, whichever library wrote it.
TEST(AudioLibraryMessages, TheirRowsNameTheFileThatRoutesThem) {
  setenv("JACK_DEFAULT_SERVER", ("qelNoServer" + std::to_string(getpid())).c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  qelTestLogRecorder log;
  errorOutputOf([] {
    qelRouteAudioLibraryMessages();
    ASSERT_EQ(Pa_Initialize(), paNoError);
    Pa_Terminate();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "qel_no_such_device", SND_PCM_STREAM_PLAYBACK, 0) == 0) snd_pcm_close(pcm);
  });
  int captured = 0;
  for (const qelTestLogRecorder::Row& row : log.rows()) {
    const std::string message = qelTestLogRecorder::messageOf(row.html);
    if (message.rfind("ALSA lib ", 0) != 0 && message.rfind("JACK", 0) != 0) continue;
    ++captured;
    EXPECT_NE(row.html.find("<a title=\"qelAudioLibraryMessages.cpp (Line "), std::string::npos) << row.html;
  }
  EXPECT_GT(captured, 0);
}

}  // namespace
