#include "app/audio/qelJackServerProbe.h"

#include <jack/jack.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The failure bits of a client open, in words.
std::string describe(jack_status_t status) {
  std::string text;
  auto add = [&](jack_status_t bit, const char* words) {
    if (!(status & bit)) return;
    if (!text.empty()) text += ", ";
    text += words;
  };
  add(JackServerFailed, "no connection to the server");
  add(JackServerError, "the server reported an error");
  add(JackInitFailure, "the client could not be initialised");
  add(JackVersionError, "the server speaks another protocol version");
  add(JackShmFailure, "no shared memory");
  add(JackNoSuchClient, "no such client");
  add(JackInvalidOption, "an invalid option");
  char code[32];
  std::snprintf(code, sizeof code, " (status 0x%x)", static_cast<unsigned>(status));
  return (text.empty() ? std::string("the client did not open") : text) + code;
}

}  // namespace

qelJackServerProbe::Answer qelJackServerProbe::ask() {
  jack_status_t status{};
  jack_client_t* client = jack_client_open("tessaron-jyx-probe", JackNoStartServer, &status);
  if (!client) return {false, describe(status)};
  jack_client_close(client);
  return {true, ""};
}

std::string qelJackServerProbe::serverName() {
  const char* name = std::getenv("JACK_DEFAULT_SERVER");
  return name != nullptr && name[0] != '\0' ? name : "default";
}
