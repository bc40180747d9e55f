/*
 * Starts an Xvfb server as a child process, learns its display number through a pipe and puts that
 * number in DISPLAY. The child's process id is the shared state: it makes a second request a no-op
 * and tells the exit handler what to stop.
 */
#include "support/qelPrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

pid_t g_server = -1;

void stopServer() {
  // Needed because kill with 0 or -1 would signal a whole group of processes, not one server.
  if (g_server <= 0) return;
  kill(g_server, SIGTERM);
  // Reaps the child, so no zombie stays behind.
  waitpid(g_server, nullptr, 0);
  g_server = -1;
}

// Reads the display number Xvfb writes to its -displayfd pipe, waiting up to 20 s.
std::string readDisplayNumber(int fd) {
  std::string number;
  // Only silent polls count: 200 of 100 ms each make the 20 s.
  for (int waited = 0; waited < 200;) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, 100);
    if (ready == 0) {
      ++waited;
      continue;
    }
    char c = 0;
    // A server that dies early closes the pipe; read then returns 0 and the result is empty.
    if (ready < 0 || read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    if (c >= '0' && c <= '9') number += c;
  }
  return std::string();
}

}  // namespace

bool qelUsePrivateDisplayIfAsked() {
  const char* asked = std::getenv("QEL_OWN_DISPLAY");
  if (asked == nullptr || *asked == '\0' || std::string(asked) == "0") return true;
  if (g_server > 0) return true;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The server writes its display number to descriptor 3; its output is not ours.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char xvfb[] = "Xvfb", fdFlag[] = "-displayfd", fd[] = "3", screen[] = "-screen", zero[] = "0",
       size[] = "1280x1024x24", noTcp[] = "-nolisten", tcp[] = "tcp", terminate[] = "-terminate";
  // -terminate: the server also ends when a crashed test's connection goes away.
  char* argv[] = {xvfb, fdFlag, fd, screen, zero, size, noTcp, tcp, terminate, nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go, or the read would never see end of file.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return false;
  }
  g_server = pid;
  // Harmless after a failed start, since stopServer resets the id.
  std::atexit(stopServer);
  const std::string number = readDisplayNumber(pipeFds[0]);
  close(pipeFds[0]);
  if (number.empty()) {
    stopServer();
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}
