#include "platform/qelPlatformCpu.h"
#include "platform/qelPlatformThread.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ProcessorDescription, ParsesFirstProcessorOnly) {
  const std::string text =
      "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\n"
      "model name\t: Test CPU @ 2.00GHz\nstepping\t: 7\n\nprocessor\t: 1\nmodel name\t: Other\n";
  const auto d = qelParseCpuInfo(text);
  EXPECT_EQ(d.nameString, "Test CPU @ 2.00GHz");
  EXPECT_EQ(d.identifier, "GenuineIntel Family 6 Model 85 Stepping 7");
}

TEST(ProcessorDescription, EmptyInputGivesEmptyFields) {
  const auto d = qelParseCpuInfo("");
  EXPECT_TRUE(d.nameString.empty());
  EXPECT_TRUE(d.identifier.empty());
}

TEST(ProcessorDescription, ThisMachineHasAName) {
  EXPECT_FALSE(qelPlatformProcessorDescription().nameString.empty());
}

TEST(ThreadId, DiffersBetweenThreadsAndIsNotTheSentinel) {
  const uint32_t mine = qelPlatformThreadId();
  uint32_t other = 0;
  std::thread([&] { other = qelPlatformThreadId(); }).join();
  EXPECT_NE(mine, other);
  EXPECT_NE(mine, kQelNoThreadId);
  EXPECT_EQ(mine, qelPlatformThreadId());
}
