// Impulse files (speaker cabinets, reverbs): the impulse reader in both precisions and a
// convolver loading the file and playing through what it loaded.
#include "convolver/qelcFFTConvolverFactory.h"
#include "convolver/qelcImpulseReader.h"
#include "support/qelFuzzTarget.h"
#include "support/qelFuzzWaveSeeds.h"

#include <cstring>

namespace {

// Made once in qelFuzzSetUp and shared by all runs, so each input is loaded over whatever the run
// before left.
std::unique_ptr<II_fftconv<float, 0>> g_convolver;

template <typename T>
void readImpulse(const wxString& path) {
  qelcImpulseReader<T> reader;
  if (reader.read(path) != qelcImpulseReader<T>::Outcome::kRead) return;
  QEL_FUZZ_CHECK(reader.frames() > 0 && reader.frames() <= qelcImpulseReader<T>::kMaxFrames);
  // volatile keeps the compiler from dropping the reads, which prove that the buffer really holds
  // frames times channels samples.
  volatile T sum = 0;
  for (int64_t i = 0; i < static_cast<int64_t>(reader.frames()) * reader.channels(); ++i)
    sum = sum + reader.samples()[i];
}

}  // namespace

std::vector<std::string> qelFuzzSeeds() { return qelFuzzWaveSeeds(); }

void qelFuzzSetUp() { g_convolver = createFFTConvolver<float, 0>(chooseFFTConvolverSize(44100.0f, nullptr)); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = qelFuzzWriteFile("impulse.wav", data, size);
  const wxString path = wxString::FromUTF8(file);
  readImpulse<float>(path);
  readImpulse<double>(path);

  qelcFFTConvolverSettings settings{};
  // The copy stops one byte short of the array; settings starts zeroed, so a path that fills it
  // still ends in a terminator.
  std::strncpy(settings.szFileName, file.c_str(), sizeof settings.szFileName - 1);
  settings.fMix = 5.0f;
  // The input's length picks the setting, so odd and even sizes reach both values.
  settings.iHalfRate = size % 2 ? 2006 : 0;
  g_convolver->loadImpulseFile(44100.0f, &settings, wxString());
  g_convolver->setEnabled(true);
  volatile float out = 0.0f;
  // A single 1.0 followed by 1023 zeros, with the second argument alternating between 0 and 1.
  for (int i = 0; i < 1024; ++i) out = out + g_convolver->processSample(i == 0 ? 1.0f : 0.0f, i % 2, 2);
  g_convolver->reset();
  return 0;
}
