// The guarded probe: queryFileTry runs in a helper process beside the program, so a
// plug-in that faults, raises a signal or never returns takes only the helper down.

#include "modules/vsthost/qelVSThost.h"

#include "framework/qelAppPaths.h"
#include "platform/qelPlatformPaths.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// The helper's answer: "QELPROBE <answer> <id>\n<name>", for a plug-in that opens but
// cannot be used followed by a NUL byte (which no name holds) and the reason; the whole
// reply is cut at this size.
constexpr size_t kMaxReply = 4096;
constexpr const char* kReplyTag = "QELPROBE ";

bool parseReply(const std::string& reply, bool& answer, uint32_t& uniqueID, std::string& name, std::string& reason) {
  const size_t tag = std::strlen(kReplyTag);
  if (reply.compare(0, tag, kReplyTag) != 0) return false;
  const size_t eol = reply.find('\n', tag);
  if (eol == std::string::npos || eol + 1 - tag > 16) return false;
  unsigned flag = 0;
  unsigned long id = 0;
  char tail = 0;
  const std::string head = reply.substr(tag, eol - tag);
  if (std::sscanf(head.c_str(), "%u %lu%c", &flag, &id, &tail) != 2 || flag > 1 || id > 0xFFFFFFFFul) return false;
  answer = flag == 1;
  uniqueID = static_cast<uint32_t>(id);
  name = reply.substr(eol + 1);
  reason.clear();
  if (const size_t nul = name.find('\0'); nul != std::string::npos) {
    reason = name.substr(nul + 1);
    name.erase(nul);
  }
  return true;
}

// Reads the child's reply until it closes the pipe or the deadline passes.
std::string readReply(int fd, std::chrono::steady_clock::time_point deadline, bool& timedOut) {
  std::string reply;
  char buffer[512];
  timedOut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      return reply;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;  // the deadline check above ends the wait
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return reply;
    if (reply.size() < kMaxReply) reply.append(buffer, std::min(static_cast<size_t>(got), kMaxReply - reply.size()));
  }
}

// Waits for the child until the deadline, then kills it; true when it exited normally with 0.
bool reapChild(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

}  // namespace

std::string qelVSThost::probeHelperPath() {
  std::string dir = qelPlatformExecutablePath();
  qelStripLastPathComponent(dir);
  return dir + "/" + kProbeHelperName;
}

bool qelVSThost::runProbeHelper(const std::string& path, int32_t timeoutMs, bool& answer, uint32_t& uniqueID,
                                std::string& name, std::string& reason) {
  const std::string helper = probeHelperPath();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  // What a crashing plug-in prints is of no use; the log names the file.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string arg0 = helper;
  std::string arg1 = path;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    QEL_LOG(QEL_LOG_ERROR, "Could not start the plug-in probe %s: %s", helper.c_str(), std::strerror(spawned));
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 1));
  bool timedOut = false;
  const std::string reply = readReply(fds[0], deadline, timedOut);
  close(fds[0]);
  const bool exitedCleanly = reapChild(pid, timedOut ? std::chrono::steady_clock::now() : deadline);
  if (timedOut) QEL_LOG(QEL_LOG_WARNING, "The probe of %s did not finish in %d ms", path.c_str(), timeoutMs);
  return exitedCleanly && parseReply(reply, answer, uniqueID, name, reason);
}

bool qelVSThost::queryFile(const std::string& path, uint32_t& uniqueID, std::string& name, int32_t timeoutMs,
                           std::string* reason) {
  QEL_SCOPE("qelVSThost::queryFile");
  bool answer = false;
  uniqueID = 0;
  name.clear();
  std::string why;
  if (reason != nullptr) reason->clear();
  if (runProbeHelper(path, timeoutMs, answer, uniqueID, name, why)) {
    if (reason != nullptr) *reason = why;
    return answer;
  }
  uniqueID = kIdCrashed;
  name = baseName(path);
  QEL_LOG(QEL_LOG_BUG, "queryFile crashed with file %s", path.c_str());
  return false;
}

std::string qelVSThost::probeReply(bool answer, uint32_t uniqueID, const std::string& name, const std::string& reason) {
  std::string reply = std::string(kReplyTag) + (answer ? "1 " : "0 ") + std::to_string(uniqueID) + "\n" + name;
  if (!reason.empty()) reply += std::string(1, '\0') + reason;
  return reply;
}
