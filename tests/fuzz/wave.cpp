// Audio files through the chunk reader (RIFF/WAVE, Wave64, ".ewav"): any file opens or
// is refused, its samples are all there, and its chunks walk to the end.
#include "framework/qelmmFileHandling.h"
#include "support/qelFuzzTarget.h"
#include "support/qelFuzzWaveSeeds.h"

namespace {

// Limits what one input can make the reader return: 65536 frames for each read.
constexpr int32_t kMaxFrames = 1 << 16;
// Ends the walk after this many chunks, without a failed check.
constexpr int kMaxChunks = 100000;

}  // namespace

std::vector<std::string> qelFuzzSeeds() { return qelFuzzWaveSeeds(); }

void qelFuzzSetUp() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const wxString path = wxString::FromUTF8(qelFuzzWriteFile("fuzz.wav", data, size));
  for (int32_t kind : {qelContainerKind::kRiff, qelContainerKind::kWave64}) {
    {
      // The scope destroys this reader before the second one opens the same path.
      qelmmFileHandling file(path, kind, false);
      // A refused file skips the chunk walk as well and goes on to the next container kind.
      if (!file.isOpen()) continue;
      const int32_t channels = file.getChannels();
      file.getSampleRate();
      file.getFrameCount();
      int32_t frames = 0;
      std::unique_ptr<float[]> samples = file.readFloatSamples(kMaxFrames, frames, qelChunkIndex::kData);
      if (samples) {
        QEL_FUZZ_CHECK(frames >= 0 && frames <= kMaxFrames && channels > 0);
        // Volatile keeps the loop from being optimised away, so a memory checker sees a read of
        // each sample.
        volatile float sum = 0.0f;
        // Counted in 64 bits: 65536 frames of 32768 channels would be 2^31, one more than int32_t
        // holds.
        for (int64_t i = 0; i < static_cast<int64_t>(frames) * channels; ++i) sum = sum + samples[i];
      }
    }
    qelmmFileHandling walk(path, kind, false);
    std::unique_ptr<uint8_t[]> payload;
    int32_t chunkSize = 0;
    int32_t index = 0;
    for (int n = 0; n < kMaxChunks && walk.nextChunk(payload, chunkSize, index); ++n) {
      if (payload) {
        // Reading the last byte shows that the buffer is as long as the reported size; an empty
        // chunk has none to read.
        volatile uint8_t last = chunkSize > 0 ? payload[chunkSize - 1] : 0;
        (void)last;
      }
    }
  }
  return 0;
}
