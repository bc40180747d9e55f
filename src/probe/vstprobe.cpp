// The plug-in probe helper: probes the one library file it is given and writes the
// outcome to its standard output. The program runs it as a child process so that a
// plug-in that crashes or hangs while it is opened cannot take the program down.

#include "modules/vsthost/qelVSThost.h"

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <library file>\n", argc > 0 ? argv[0] : "vstprobe");
    return 2;
  }
  uint32_t uniqueID = 0;
  std::string name;
  std::string reason;
  const bool answer = qelVSThost::queryFileTry(argv[1], uniqueID, name, &reason);
  const std::string reply = qelVSThost::probeReply(answer, uniqueID, name, reason);
  size_t done = 0;
  while (done < reply.size()) {
    const ssize_t wrote = write(STDOUT_FILENO, reply.data() + done, reply.size() - done);
    if (wrote <= 0) return 3;
    done += static_cast<size_t>(wrote);
  }
  // Leave without running the plug-in's static destructors: the reply is all that counts.
  _exit(0);
}
