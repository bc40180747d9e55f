#include "support/qelAlsaTestDevices.h"

#include "support/qelTestDataDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

qelAlsaTestDevices::qelAlsaTestDevices(const std::vector<int16_t>& interleavedInput) {
  m_home = qelTestMakeTempDir("qel-alsa-home");
  const std::string inputPath = m_home + "/input.raw";
  m_outputPath = m_home + "/output.raw";
  {
    std::ofstream in(inputPath, std::ios::binary);
    in.write(reinterpret_cast<const char*>(interleavedInput.data()),
             static_cast<std::streamsize>(interleavedInput.size() * sizeof(int16_t)));
    if (!in) throw std::runtime_error("cannot write " + inputPath);
  }
  std::ofstream rc(m_home + "/.asoundrc");
  const std::string slave = "slave { format S16_LE channels 2 rate 48000 pcm { type file slave.pcm \"null\" format \"raw\" ";
  rc << "pcm." << kCaptureName << " { type plug " << slave << "file \"/dev/null\" infile \"" << inputPath
     << "\" } }\n  hint { show on description \"test capture\" } }\n";
  rc << "pcm." << kPlaybackName << " { type plug " << slave << "file \"" << m_outputPath
     << "\" } }\n  hint { show on description \"test playback\" } }\n";
  if (!rc) throw std::runtime_error("cannot write .asoundrc");
  rc.close();

  if (const char* h = std::getenv("HOME")) {
    m_hadHome = true;
    m_oldHome = h;
  }
  setenv("HOME", m_home.c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
}

qelAlsaTestDevices::~qelAlsaTestDevices() {
  if (m_hadHome)
    setenv("HOME", m_oldHome.c_str(), 1);
  else
    unsetenv("HOME");
}

std::vector<int16_t> qelAlsaTestDevices::readOutput() const {
  std::ifstream in(m_outputPath, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const auto size = static_cast<size_t>(in.tellg());
  std::vector<int16_t> out(size / sizeof(int16_t));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(int16_t)));
  return out;
}
