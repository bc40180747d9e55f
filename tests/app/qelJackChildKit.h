#pragma once

// What the tests that run the real program as a child process on a JACK server of their
// own share: marker files through which test and program meet, the server, the child's
// start and its end.

#include "app/audio/qelAudioHost.h"
#include "app/frame/mainFrame.h"
#include "qelHostProgramDataDir.h"

#include <fcntl.h>
#include <jack/jack.h>
#include <portaudio.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qelJackChild {

using Clock = std::chrono::steady_clock;

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }
inline void touch(const std::string& path) { std::ofstream(path) << "1"; }
inline std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
inline bool waitFor(const std::string& path, std::chrono::seconds limit) {
  for (const auto end = Clock::now() + limit; Clock::now() < end;) {
    if (exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

inline mainFrame* theFrame() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<mainFrame*>(w)) return frame;
  return nullptr;
}

// The machine's JACK servers taken in turns by the tests that run one. While another
// process starts or stops a server, JACK's client library can fail to join a server that
// runs (seen: one join in ten with two such tests side by side, "Cannot connect to server
// socket"), so a test holds its turn from its server's first start to its last stop. The
// lock is an open file description of its own, kept from the spawned server and program.
class JackTurn {
 public:
  JackTurn() {
    const std::string path = std::filesystem::temp_directory_path() / ("qel-jack-tests-" + std::to_string(getuid()) + ".lock");
    m_fd = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd >= 0)
      while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~JackTurn() {
    if (m_fd >= 0) close(m_fd);
  }
  JackTurn(const JackTurn&) = delete;
  JackTurn& operator=(const JackTurn&) = delete;

 private:
  int m_fd = -1;
};

// A JACK server of the test's own name, started and stopped by the test, in the test's
// turn. JACK keeps a few server slots for the whole machine, and a server killed outright
// keeps its slot until a server of its name starts again: the end of the test starts it
// once more and stops it in order, so its slot goes.
class JackServer {
 public:
  explicit JackServer(std::string name) : m_name(std::move(name)) {}
  ~JackServer() {
    if (m_killedOutright) start();
    kill(SIGTERM);
  }
  bool start() {
    m_killedOutright = false;
    std::string jackd = "jackd", n = "-n", d = "-d", dummy = "dummy", r = "-r", rate = "48000", p = "-p",
                period = "256";
    char* argv[] = {jackd.data(), n.data(), m_name.data(), d.data(), dummy.data(),
                    r.data(),     rate.data(), p.data(),   period.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&m_pid, "jackd", &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
      m_pid = 0;
      return false;
    }
    // Up once a client can join it.
    for (const auto end = Clock::now() + std::chrono::seconds(15); Clock::now() < end;) {
      jack_status_t status{};
      if (jack_client_t* c = jack_client_open("probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                                              m_name.c_str())) {
        jack_client_close(c);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  void kill(int signal) {
    if (m_pid <= 0) return;
    ::kill(m_pid, signal);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
    m_killedOutright = signal == SIGKILL;
  }

 private:
  JackTurn m_turn;  // first made, last ended: held before the first start and after the last stop
  std::string m_name;
  pid_t m_pid = 0;
  bool m_killedOutright = false;
};

// A data directory whose stored choice is the running server's devices at 48 kHz, as an
// earlier run left it, and whose skin draws the module; false when the audio library
// offers no JACK.
inline bool prepareJackDataDir(const std::string& dataDir, const std::string& module) {
  if (Pa_Initialize() != paNoError) return false;
  const PaHostApiInfo* api = Pa_GetHostApiInfo(Pa_HostApiTypeIdToHostApiIndex(paJACK));
  const int32_t in = api ? api->defaultInputDevice : -1, out = api ? api->defaultOutputDevice : -1;
  const std::string digest = qelAudioHost::configurationDigest();
  Pa_Terminate();
  if (in < 0 || out < 0) return false;
  qelStoreAudioChoice(dataDir, paJACK, in, out, 48000, digest);
  qelPrepareProgramDataDir(dataDir);
  qelWriteTestImage(dataDir + "/skins/" + module + "_background.jpg", 750, 128, 90);
  return true;
}

// This test binary again, running only the test named by filter, with the extra
// environment entries; its process id, 0 when it did not start.
inline pid_t spawnSelf(const std::string& filter, const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", gtestFilter = "--gtest_filter=" + filter;
  char* argv[] = {self.data(), gtestFilter.data(), nullptr};
  pid_t pid = 0;
  return posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) == 0 ? pid : 0;
}

// Waits for the program; kills it after the limit. Its exit code, or 128 + signal.
inline int waitForProgram(pid_t pid, std::chrono::seconds limit) {
  int status = 0;
  for (const auto end = Clock::now() + limit; Clock::now() < end;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

}  // namespace qelJackChild
