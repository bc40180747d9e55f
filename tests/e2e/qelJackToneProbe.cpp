// A tiny JACK client for the end-to-end test: plays a 440 Hz sine into every audio input
// port of the program under test, records what comes back on its audio outputs and
// says whether that is sound: finite everywhere and not silent.
//
//   qelJackToneProbe CLIENT-PREFIX SECONDS
//
// CLIENT-PREFIX picks the program's ports by the start of their full name ("PortAudio"
// for the stream PortAudio opens). Exit status 0 when the output is sound, 1 when it is
// silent or not finite, 2 when the ports cannot be found or connected.
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Probe {
  jack_port_t* out = nullptr;
  jack_port_t* in = nullptr;
  double phase = 0.0;
  double step = 0.0;
  // Written by the process thread only, read after it stopped.
  double sumSquares = 0.0;
  uint64_t frames = 0;
  uint64_t nonFinite = 0;
  float peak = 0.0f;
  std::atomic<bool> measuring{false};
};

int process(jack_nframes_t n, void* arg) {
  auto* p = static_cast<Probe*>(arg);
  auto* out = static_cast<float*>(jack_port_get_buffer(p->out, n));
  const auto* in = static_cast<const float*>(jack_port_get_buffer(p->in, n));
  for (jack_nframes_t i = 0; i < n; ++i) {
    out[i] = static_cast<float>(0.25 * std::sin(p->phase));
    p->phase = std::fmod(p->phase + p->step, 2.0 * M_PI);
  }
  if (!p->measuring.load(std::memory_order_relaxed)) return 0;
  for (jack_nframes_t i = 0; i < n; ++i) {
    const float v = in[i];
    if (!std::isfinite(v)) {
      ++p->nonFinite;
      continue;
    }
    p->sumSquares += static_cast<double>(v) * v;
    p->peak = std::fmax(p->peak, std::fabs(v));
  }
  p->frames += n;
  return 0;
}

// The full names of the program's audio ports of one direction (as JACK sees them).
std::vector<std::string> programPorts(jack_client_t* client, const std::string& prefix, unsigned long flags) {
  std::vector<std::string> names;
  const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, flags);
  for (size_t i = 0; ports != nullptr && ports[i] != nullptr; ++i) {
    if (std::string(ports[i]).rfind(prefix, 0) == 0) names.emplace_back(ports[i]);
  }
  jack_free(ports);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CLIENT-PREFIX SECONDS\n", argv[0]);
    return 2;
  }
  const std::string prefix = argv[1];
  const double seconds = std::atof(argv[2]);
  jack_status_t status{};
  jack_client_t* client = jack_client_open("qelToneProbe", JackNoStartServer, &status);
  if (client == nullptr) {
    std::fprintf(stderr, "no JACK server (status 0x%x)\n", static_cast<unsigned>(status));
    return 2;
  }
  Probe probe;
  probe.step = 2.0 * M_PI * 440.0 / jack_get_sample_rate(client);
  probe.out = jack_port_register(client, "tone", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
  probe.in = jack_port_register(client, "heard", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
  if (probe.out == nullptr || probe.in == nullptr || jack_set_process_callback(client, process, &probe) != 0 ||
      jack_activate(client) != 0) {
    std::fprintf(stderr, "could not set up the probe's ports\n");
    jack_client_close(client);
    return 2;
  }
  const auto inputs = programPorts(client, prefix, JackPortIsInput);
  const auto outputs = programPorts(client, prefix, JackPortIsOutput);
  int connected = 0;
  for (const auto& port : inputs) connected += jack_connect(client, jack_port_name(probe.out), port.c_str()) == 0;
  for (const auto& port : outputs) connected += jack_connect(client, port.c_str(), jack_port_name(probe.in)) == 0;
  std::printf("program ports: %zu inputs, %zu outputs, %d connected\n", inputs.size(), outputs.size(), connected);
  if (inputs.empty() || outputs.empty() || connected != static_cast<int>(inputs.size() + outputs.size())) {
    jack_client_close(client);
    return 2;
  }
  // The chain's first blocks carry the fade-in and the cabinet's latency: measure after them.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  probe.measuring = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  probe.measuring = false;
  jack_deactivate(client);
  jack_client_close(client);
  const double rms = probe.frames > 0 ? std::sqrt(probe.sumSquares / static_cast<double>(probe.frames)) : 0.0;
  std::printf("frames %llu, non-finite %llu, rms %.6g, peak %.6g\n", static_cast<unsigned long long>(probe.frames),
              static_cast<unsigned long long>(probe.nonFinite), rms, static_cast<double>(probe.peak));
  // -80 dBFS: far above the denormal floor, far below any amp's output of a -12 dBFS tone.
  const bool sound = probe.frames > 0 && probe.nonFinite == 0 && rms > 1e-4;
  return sound ? 0 : 1;
}
