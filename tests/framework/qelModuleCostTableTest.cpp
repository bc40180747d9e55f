/*
 * Checks how qelModuleCostTable turns text entries into costs per sample, fills in a missing half,
 * estimates the load of a chain and formats figures. Most tests feed it from a map through a
 * lookup function, and the last one reads a real file. Two values have special meaning throughout:
 * 0 asks for the cost to be derived from the other half, and -1 means that it was not measured.
 */
#include "framework/qelModuleCostTable.h"

#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The table needs just the type names here, so the other fields keep their defaults.
std::vector<MODULE_CORE_INFO> coresNamed(const std::vector<std::string>& names) {
  std::vector<MODULE_CORE_INFO> cores;
  for (const std::string& n : names) {
    MODULE_CORE_INFO info;
    info.sname = n;
    cores.push_back(info);
  }
  return cores;
}

qelModuleCostTable::Lookup lookupIn(const std::map<std::string, std::string>& entries) {
  // The map is captured by value because the lookup outlives the temporary map it was made from. A
  // key that is not there gives back the caller's default.
  return [entries](const std::string& key, const std::string& def) {
    const auto it = entries.find(key);
    return it == entries.end() ? def : it->second;
  };
}

}  // namespace

TEST(ModuleCostTable, DerivesTheMissingHalf) {
  struct Row {
    const char* name;
    const char* mono;
    const char* stereo;
    double wantMono;
    double wantStereo;
  };
  // A zero half is filled from the other one when that is above zero: stereo is twice mono, mono
  // half of stereo. Text is read in single precision, and that decides the edge cases. 1e-51
  // becomes 0, so mono is derived as 3.0 / 2 = 1.5; 1e39 does not fit and counts as not measured;
  // 1e-40 is still above zero and is doubled.
  const Row rows[] = {
      {"stereo 0 from mono", "2.0", "0", 2.0, 4.0},
      {"mono 0 from stereo", "0", "3.0", 1.5, 3.0},
      {"no entries", "-1.0", "-1.0", -1.0, -1.0},
      {"both zero stay zero", "0", "0", 0.0, 0.0},
      {"both measured", "0.5000", "1.2500", 0.5, 1.25},
      {"zero stereo, unmeasured mono", "-1.0", "0", -1.0, 0.0},
      {"zero mono, unmeasured stereo", "0", "-1.0", 0.0, -1.0},
      {"text that is no number", "abc", "1.5", -1.0, 1.5},
      {"blanks and trailing text", "  0.25 uS", "\t4", 0.25, 4.0},
      {"empty text", "", "", -1.0, -1.0},
      {"not finite", "nan", "inf", -1.0, -1.0},
      {"single precision reading", "0.1", "+0.2", static_cast<double>(0.1f), static_cast<double>(0.2f)},
      {"too small for single precision is zero", "1e-51", "3.0", 1.5, 3.0},
      {"too small for double precision too", "2.0", "-1e-400", 2.0, 4.0},
      {"too large for single precision", "1e39", "1e400", -1.0, -1.0},
      {"below the normal range", "1e-40", "0", static_cast<double>(1e-40f), 2.0 * static_cast<double>(1e-40f)},
  };
  for (const Row& row : rows) {
    const qelModuleCost cost = qelModuleCostTable::derive("t", row.mono, row.stereo);
    EXPECT_EQ(cost.typeName, "t") << row.name;
    // Compared exactly, which is why the expected 0.1 is written as 0.1f widened to double.
    EXPECT_EQ(cost.mono, row.wantMono) << row.name;
    EXPECT_EQ(cost.stereo, row.wantStereo) << row.name;
  }
}

TEST(ModuleCostTable, LoadsOneRecordPerRegisteredTypeByExactKey) {
  qelModuleCostTable table;
  table.loadFrom(lookupIn({{"fx_01 mono", "2.0"},
                           {"fx_01 stereo", "0"},
                           {"Convolver mono", "9.0"},  // other letter case: no match
                           {"convolver stereo", "3.0"},
                           {"unregistered mono", "1.0"}}),
                 coresNamed({"fx_01", "convolver", "wah"}));
  const auto& records = table.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].typeName, "fx_01");
  EXPECT_EQ(records[0].mono, 2.0);
  EXPECT_EQ(records[0].stereo, 4.0);
  EXPECT_EQ(records[1].typeName, "convolver");
  // The entry spelled with a capital is not found, and a missing mono is -1, not 0, so it is not
  // derived from the stereo 3.0.
  EXPECT_EQ(records[1].mono, -1.0);
  EXPECT_EQ(records[1].stereo, 3.0);
  EXPECT_EQ(records[2].typeName, "wah");
  EXPECT_EQ(records[2].mono, -1.0);
  EXPECT_EQ(records[2].stereo, -1.0);
  // find returns a pointer into the table's own records, and null for a name that differs in case.
  EXPECT_EQ(table.find("wah"), &records[2]);
  EXPECT_EQ(table.find("WAH"), nullptr);
}

TEST(ModuleCostTable, MissingFileLeavesTableEmpty) {
  qelModuleCostTable table;
  EXPECT_FALSE(table.load("", coresNamed({"fx_01"})));
  EXPECT_FALSE(table.load("/nonexistent-dir-for-test/performance.ini", coresNamed({"fx_01"})));
  EXPECT_TRUE(table.records().empty());
}

TEST(ModuleCostTable, EstimatesLoadOrGivesUp) {
  qelModuleCostTable table;
  // After loading, amp costs 2.0 mono and 4.0 stereo, eq 0.5 and 1.0, and half 1.0 mono with
  // stereo not measured.
  table.loadFrom(lookupIn({{"amp mono", "2.0"}, {"amp stereo", "0"}, {"eq mono", "0"}, {"eq stereo", "1.0"},
                           {"half mono", "1.0"}}),
                 coresNamed({"amp", "eq", "half"}));
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, int32_t>> chain;
    float rate;
    bool ok;
    double percent;
  };
  // The costs are added up in microseconds per sample and multiplied by the rate. Stereo amp with
  // mono eq is 4.0 + 0.5 = 4.5 us, times 48000 is 216000 us per second, or 21.6 %.
  const Row rows[] = {
      {"empty chain", {}, 44100.0f, true, 0.0},
      {"mono amp at 44100", {{"amp", 1}}, 44100.0f, true, 2.0 * 44100.0 / 1e6 * 100.0},
      {"stereo amp and mono eq", {{"amp", 2}, {"eq", 1}}, 48000.0f, true, (4.0 + 0.5) * 48000.0 / 1e6 * 100.0},
      {"unknown type ends the estimate", {{"amp", 1}, {"reverb", 2}}, 44100.0f, false, 0.0},
      {"unmeasured stereo ends the estimate", {{"half", 2}}, 44100.0f, false, 0.0},
      {"measured mono of the same type", {{"half", 1}}, 176400.0f, true, 1.0 * 176400.0 / 1e6 * 100.0},
  };
  for (const Row& row : rows) {
    // A value no estimate can give. It must still be there after a failure, even when an earlier
    // module in the chain had a known cost.
    double percent = -7.0;
    EXPECT_EQ(table.estimateLoadPercent(row.chain, row.rate, &percent), row.ok) << row.name;
    if (row.ok) {
      EXPECT_NEAR(percent, row.percent, 1e-9) << row.name;
    } else {
      EXPECT_EQ(percent, -7.0) << row.name;
    }
  }
}

TEST(ModuleCostTable, FormatsFourDecimals) {
  struct Row {
    double value;
    const char* text;
  };
  const Row rows[] = {{2.0, "2.0000"}, {0.012345, "0.0123"}, {0.00004, "0.0000"}, {-1.0, "-1.0000"}, {12.34567, "12.3457"}};
  for (const Row& row : rows) EXPECT_EQ(qelModuleCostTable::formatCost(row.value), row.text) << row.value;
  for (const Row& row : rows) {
    // Four decimals round by up to half of the last digit, hence 5e-5. A cost of 0.00004 is
    // written as 0.0000 and so reads back as zero.
    EXPECT_NEAR(qelModuleCostTable::parseCost(qelModuleCostTable::formatCost(row.value)), row.value, 5e-5);
  }
}

// The stereo entry of fx_01 stands under [Other] and its mono entry under [Processor]. The stereo
// cost of 4.0 shows that both were found: had the 0 been missed, stereo would be -1.
TEST(ModuleCostTableFile, ReadsEntriesAnywhereInTheFile) {
  const std::string path = qelTestDataDir() + "/performance.ini";
  qelTestWriteFile(path,
                   "[Other]\r\nfx_01 stereo = 0\r\n[Processor]\r\nMean CPU load = 1.0000 %\r\nfx_01 mono = 2.0000\r\n"
                   "wah stereo = 3.0000\r\nwah mono = 0\r\n");
  qelModuleCostTable table;
  ASSERT_TRUE(table.load(path, coresNamed({"fx_01", "wah", "chorus"})));
  const auto& records = table.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].mono, 2.0);
  EXPECT_EQ(records[0].stereo, 4.0);
  EXPECT_EQ(records[1].mono, 1.5);
  EXPECT_EQ(records[1].stereo, 3.0);
  EXPECT_EQ(records[2].mono, -1.0);
  EXPECT_EQ(records[2].stereo, -1.0);
}
