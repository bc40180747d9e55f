#pragma once

// The shipped cabinet impulses and reverbs, designed here from filters and decays (no
// recording of anyone's cabinet or room). Deterministic: the same code gives the same
// samples, so a test can design them again and compare them with the committed files.

#include <cstdint>
#include <string>
#include <vector>

struct qelDesignedImpulse {
  std::string path;            // below the data folder, e.g. "impulses/Default 4x12.ewav"
  int32_t sampleRate = 48000;
  bool pcm16 = false;          // 16-bit PCM (reverbs) instead of 32-bit float (cabinets)
  std::vector<float> samples;  // mono
};

// Every shipped file, in a fixed order.
std::vector<qelDesignedImpulse> qelDesignShippedImpulses();

// Writes one file below dataDir as an encoded ".ewav"; false when any write failed.
bool qelWriteDesignedImpulse(const qelDesignedImpulse& impulse, const std::string& dataDir);

// The samples of a 16-bit file as the reader returns them.
float qelPcm16Value(float sample);
