/*
 * Calls the host callback directly, as a plug-in would, and checks its answers and log rows. The
 * call helper passes zero for index, value and opt, so a test varies just the effect, the opcode
 * and the pointer. Most cases pass a null effect; the timing test needs a loaded plug-in, because
 * the position it reads advances through that host's processReplacing.
 */
#include "modules/vsthost/qelVSThost.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

intptr_t call(AEffect* e, int32_t opcode, void* ptr = nullptr) {
  return qelVSThost::HostCallback(e, opcode, 0, 0, ptr, 0.0f);
}

TEST(qelVSThostCallback, VersionWithNullEffect) { EXPECT_EQ(call(nullptr, audioMasterVersion), 2400); }

TEST(qelVSThostCallback, WrongMagicAnswersZeroAndLogsNothing) {
  AEffect effect{};
  effect.magic = 0x12345678;
  char text[] = "sizeWindow";
  qelTestLogRecorder log;
  // With a null effect the version opcode answers 2400 and this text is a known capability, so
  // zero here shows that a wrong magic refuses before the opcode is looked at.
  for (int32_t op = 0; op <= 50; ++op) EXPECT_EQ(call(&effect, op, text), 0) << op;
  EXPECT_TRUE(log.rows().empty());
}

TEST(qelVSThostCallback, TimeAfterOneSecondAtTheHostRate) {
  qelTestPlugin watch("gain");
  qelVSThost host;
  host.prepare(4410);
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  AEffect* effect = watch.effect();
  ASSERT_NE(effect, nullptr);

  const auto* before = reinterpret_cast<const VstTimeInfo*>(call(effect, audioMasterGetTime));
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->samplePos, 0.0);
  EXPECT_EQ(before->nanoSeconds, 0.0);
  EXPECT_EQ(before->ppqPos, 0.0);
  EXPECT_EQ(before->flags, 0x2402) << "no rate yet: nanos and ppq are not valid";

  // Ten times the 4410 frames given to prepare; the position must still advance by the full block.
  std::vector<float> l(44100), r(44100);
  float* ch[] = {l.data(), r.data()};
  host.processReplacing(ch, 44100, 2, 44100.0f);
  const auto* t = reinterpret_cast<const VstTimeInfo*>(call(effect, audioMasterGetTime));
  EXPECT_EQ(t->samplePos, 44100.0);
  EXPECT_EQ(t->sampleRate, 44100.0);
  EXPECT_EQ(t->nanoSeconds, 1e9);
  // 44100 samples at 44100 Hz is one second, and 120 beats a minute gives 2 quarter notes. That is
  // still inside the first 4/4 bar, so barStartPos stays 0.
  EXPECT_EQ(t->ppqPos, 2.0);
  EXPECT_EQ(t->tempo, 120.0);
  EXPECT_EQ(t->timeSigNumerator, 4);
  EXPECT_EQ(t->timeSigDenominator, 4);
  // Differs from the earlier 0x2402 by 0x300, the two bits for nanos and ppq, now that a rate is
  // known.
  EXPECT_EQ(t->flags, 0x2702);
  EXPECT_EQ(t->barStartPos, 0.0);
}

TEST(qelVSThostCallback, TimeWithoutHostObjectIsZero) {
  AEffect effect{};
  // A correct magic gets past the check above, so the zero comes from having no host behind the
  // effect.
  effect.magic = kEffectMagic;
  EXPECT_EQ(call(&effect, audioMasterGetTime), 0);
  EXPECT_EQ(call(nullptr, audioMasterGetTime), 0);
}

TEST(qelVSThostCallback, CapabilitiesMatchExactly) {
  qelTestLogRecorder log;
  struct Case {
    const char* text;
    intptr_t answer;
  };
  for (const Case& c : {Case{"sendVstEvents", 1}, Case{"sendVstMidiEvents", 1}, Case{"supplyIdle", 1},
                        Case{"sizeWindow", 1}, Case{"sendVstMidiEventFlagIsRealtime", 1},
                        Case{"sendVstMidiEvent", 0}, Case{"SizeWindow", 0}, Case{"", 0}}) {
    // The callback takes a mutable pointer, so the literal is copied first.
    std::string text = c.text;
    EXPECT_EQ(call(nullptr, audioMasterCanDo, text.data()), c.answer) << c.text;
  }
  EXPECT_TRUE(log.hasMessage("VST plug-in ask if host can do: sizeWindow", QEL_LOG_STATUS));
  EXPECT_EQ(call(nullptr, audioMasterCanDo), 0);
  EXPECT_TRUE(log.hasMessage("Plug-in sent NULL pointer as string", QEL_LOG_ERROR));
}

TEST(qelVSThostCallback, VendorProductAndVersion) {
  char buffer[64];
  // The filler leaves no zero byte in the buffer, so the comparison passes only if the callback
  // writes its own terminator.
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_NE(call(nullptr, audioMasterGetVendorString, buffer), 0);
  EXPECT_STREQ(buffer, "Orvane Labs");
  EXPECT_NE(call(nullptr, audioMasterGetProductString, buffer), 0);
  EXPECT_STREQ(buffer, "qelVSThost");
  EXPECT_NE(call(nullptr, audioMasterGetProductString), 0);
  EXPECT_EQ(call(nullptr, audioMasterGetVendorVersion), 2);
}

TEST(qelVSThostCallback, UnhandledOpcodesAreLoggedSilentOnesNot) {
  qelTestLogRecorder log;
  for (int32_t op : {2, 4, 5, 8, 9, 11, 13, 15, 17, 35, 36, 38, 1000}) EXPECT_EQ(call(nullptr, op), 0) << op;
  for (int32_t op : {0, 3, 6, 10, 14, 16, 23}) EXPECT_EQ(call(nullptr, op), 0) << op;
  EXPECT_TRUE(log.hasMessage("HostCallback: Unhandled opcode = 5", QEL_LOG_VERBOSE));
  EXPECT_TRUE(log.hasMessage("HostCallback: Unhandled opcode = 38", QEL_LOG_VERBOSE));
  // One row for each of the 13 opcodes in the first list; a row from the second list would raise
  // the count.
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, "Unhandled opcode"), 13);
}

}  // namespace
