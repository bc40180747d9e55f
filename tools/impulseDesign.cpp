// Writes the shipped cabinet impulses and reverbs below the data folder given as the
// only argument (the repository's data/). Deterministic: running it again rewrites the
// same bytes.

#include "impulses/qelImpulseDesigner.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
    return 2;
  }
  for (const qelDesignedImpulse& impulse : qelDesignShippedImpulses()) {
    if (!qelWriteDesignedImpulse(impulse, argv[1])) {
      std::fprintf(stderr, "could not write %s\n", impulse.path.c_str());
      return 1;
    }
    std::printf("%s: %zu samples at %d Hz\n", impulse.path.c_str(), impulse.samples.size(), impulse.sampleRate);
  }
  return 0;
}
