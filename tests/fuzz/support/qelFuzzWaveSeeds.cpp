/*
 * Makes starting inputs in two ways: plain files are put together in memory, while encoded
 * impulses are written to disk by the program's writer and read back as bytes. The second way uses
 * the fuzz temporary directory, so qelFuzzWaveSeeds has to be called after that directory was
 * made. Both ways cover RIFF and Wave64.
 */
#include "support/qelFuzzWaveSeeds.h"

#include "framework/qelWaveTestFiles.h"
#include "framework/qelmmFileHandling.h"
#include "support/qelFuzzTarget.h"

#include <cstdio>

namespace {

using namespace qelWaveTest;

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// An encoded impulse as the program writes it: format, marker, scrambled data.
std::string encodedImpulse(int32_t kind, int32_t integer) {
  const std::string path = qelFuzzTempDir() + "/seed.ewav";
  const float samples[] = {0.5f, -0.25f, 0.125f, 1.0f, 0.0f, -1.0f};
  // Tag 3 is float in WAVE files; with two channels the six samples above make three frames, 24
  // bytes of data.
  const Bytes format = formatPayload(3, 2, 44100, 32);
  {
    // The inner scope ends the writer before the file is read back and removed.
    qelmmFileHandling w(path, kind, true);
    w.writeChunkByIndex(qelChunkIndex::kFmt, format.data(), 16);
    w.writeEncodingMarker(integer, "room");
    w.writeChunkByIndex(qelChunkIndex::kData, samples, sizeof samples);
    w.close();
  }
  std::string bytes = qelFuzzReadFile(path);
  std::remove(path.c_str());
  return bytes;
}

}  // namespace

std::vector<std::string> qelFuzzWaveSeeds() {
  // Four little-endian 16-bit samples: 16384, -16384, 32767 and -32768, so both ends of the range
  // occur.
  const Bytes frames16 = {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80};
  // Among the plain files are a LIST chunk of odd length, five bytes, and the format tag 65534,
  // which marks the extensible form of a WAVE format.
  std::vector<std::string> seeds = {
      text(riffFile({{"fmt ", formatPayload(1, 1, 8000, 16)}, {"data", frames16}})),
      text(riffFile({{"fmt ", formatPayload(1, 2, 44100, 8)}, {"data", Bytes{0, 128, 255, 1}}})),
      text(riffFile({{"fmt ", formatPayload(1, 1, 48000, 24)}, {"LIST", Bytes(5, 'x')}, {"data", Bytes(9, 0x81)}})),
      text(riffFile({{"fmt ", formatPayload(1, 2, 96000, 32)}, {"data", Bytes(16, 0x7f)}})),
      text(riffFile({{"fmt ", formatPayload(3, 1, 22050, 32)}, {"fact", Bytes(4, 1)}, {"data", Bytes(8, 0x3f)}})),
      text(riffFile({{"fmt ", formatPayload(3, 2, 44100, 64, 2)}, {"data", Bytes(32, 0x3f)}})),
      text(riffFile({{"fmt ", formatPayload(static_cast<int16_t>(65534), 2, 44100, 24, 24)},
                     {"data", Bytes(12, 1)}})),
      text(riffFile({{"fmt ", formatPayload(1, 1, 8000, 16)}, {"data", frames16, 0xFFFFFFFFu}})),
      text(wave64File({{"fmt ", formatPayload(1, 1, 8000, 16)}, {"data", frames16}})),
      text(wave64File({{"fmt ", formatPayload(3, 2, 44100, 32)}, {"data", Bytes(16, 0x3f)}})),
  };
  for (int32_t kind : {qelContainerKind::kRiff, qelContainerKind::kWave64}) {
    seeds.push_back(encodedImpulse(kind, 0));
    seeds.push_back(encodedImpulse(kind, 5));
  }
  return seeds;
}
