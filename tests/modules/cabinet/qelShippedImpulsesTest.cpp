#include "impulses/qelImpulseDesigner.h"

#include "framework/qelmmFileHandling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The committed files are what the designer makes: designing them again gives the same
// samples (a changed design must be written out again with qel-impulse-design).
TEST(ShippedImpulses, CommittedFilesMatchTheDesign) {
  const std::vector<qelDesignedImpulse> files = qelDesignShippedImpulses();
  ASSERT_GE(files.size(), 20u);
  for (const qelDesignedImpulse& impulse : files) {
    SCOPED_TRACE(impulse.path);
    const std::string path = std::string(QEL_SOURCE_DIR) + "/data/" + impulse.path;
    qelmmFileHandling file(wxString::FromUTF8(path.c_str()), qelContainerKind::kRiff, false);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.encodingInteger(), 7);
    EXPECT_EQ(file.getChannels(), 1);
    EXPECT_EQ(file.getSampleRate(), impulse.sampleRate);
    int32_t frames = 0;
    std::unique_ptr<float[]> s = file.readFloatSamples(1000000, frames, qelChunkIndex::kData);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(frames, static_cast<int32_t>(impulse.samples.size()));
    for (int32_t i = 0; i < frames; ++i) {
      const float want = impulse.pcm16 ? qelPcm16Value(impulse.samples[i]) : impulse.samples[i];
      ASSERT_NEAR(s[i], want, 2e-6f + 1e-5f * std::fabs(want)) << i;
    }
  }
}
