// The model frame's own slots, on the suite's reference module.

#include "qelSuiteFakeModule.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ModelFrame, ConstantSlotsFromTheTraits) {
  qelTestEngine engine;
  qelSuiteFakeModule<float, 0> m(engine);
  EXPECT_STREQ(m.getTypeName(), "suite_fake");
  EXPECT_EQ(m.getCategory(), 6);
  EXPECT_EQ(m.getChunkSize(), 32);
  EXPECT_EQ(m.getDefaultChannels(), 1);
  EXPECT_EQ(m.getDefaultCabinet(), "");
  std::vector<MODULE_CORE_INFO> cores;
  qelcModelFrame<float, 0, qelSuiteFakeTraits>::registerModel<qelSuiteFakeModule>(cores);
  ASSERT_EQ(cores.size(), 1u);
  EXPECT_EQ(cores[0].sname, "suite_fake");
  EXPECT_EQ(cores[0].category, 6);
  ASSERT_NE(cores[0].doubleFactory, nullptr);
  delete cores[0].doubleFactory(engine);
}

// More channels than the block holds are cut to two; empty blocks do nothing.
TEST(ModelFrame, ProcessClampsChannelsAndIgnoresEmptyBlocks) {
  qelTestEngine engine;
  qelSuiteFakeModule<double, 1> m(engine);
  m.prepare();
  qelAlignedBuffer<double> block[2];
  block[0].allocate(16);
  block[1].allocate(16);
  for (int i = 0; i < 16; ++i) block[0].pData[i] = block[1].pData[i] = 1.0;
  m.process(block, 16, 3);
  EXPECT_NE(block[1].pData[15], 1.0) << "both channels ran";
  const double kept = block[0].pData[0];
  m.process(block, 0, 2);
  m.process(block, -4, 2);
  m.process(block, 16, 0);
  m.process(nullptr, 16, 2);
  EXPECT_EQ(block[0].pData[0], kept);
}
