#include "engine/qelParamMapUpkeep.h"

#include "engine/qelParamCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {
namespace pc = qelParamCode;

// A chain described by the codes each position answers; index -1 answers `engineCodes`.
// Besides the engine's levels and the enable switch, the tests give the modules small
// codes of their own; the lines that write them carry "as numbers".
class FakeAnswerer : public qelParamAnswerer {
 public:
  std::vector<std::set<int32_t>> moduleCodes;
  std::set<int32_t> engineCodes{pc::kOutputLevel, pc::kInputLevel};
  int32_t chainLength() const override { return static_cast<int32_t>(moduleCodes.size()); }
  bool isAnswered(int32_t module, int32_t code) const override {
    if (module < 0) return engineCodes.count(code) != 0;
    if (module >= chainLength()) return false;
    return moduleCodes[module].count(code) != 0;
  }
};

using Entries = std::vector<qelParamMapEntry>;

Entries asVector(const qelParamMap& map) { return Entries(map.begin(), map.end()); }

std::vector<int32_t> moduleIndices(const qelParamMap& map) {
  std::vector<int32_t> out;
  for (const auto& e : map) out.push_back(e.iModule);
  return out;
}

struct MoveCase {
  const char* name;
  int32_t from;
  int32_t to;
  std::vector<int32_t> expected;  // module indices of entries that named 0,1,2,3,-1
};

class MoveRemapTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveRemapTest, EntriesFollowTheirModules) {
  const MoveCase& c = GetParam();
  qelParamMap map{{0, 1, -1, -1}, {1, 1, -1, -1}, {2, 1, -1, -1}, {3, 1, -1, -1}, {-1, pc::kOutputLevel, 0xB0, 7}};  // fake codes, as numbers
  FakeAnswerer answerer;
  qelParamMapUpkeep(map, answerer).remapMovedModule(c.from, c.to);
  EXPECT_EQ(moduleIndices(map), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveRemapTest,
                         ::testing::Values(MoveCase{"FirstToLast", 0, 3, {3, 0, 1, 2, -1}},
                                           MoveCase{"LastToFirst", 3, 0, {1, 2, 3, 0, -1}},
                                           MoveCase{"MiddleDown", 1, 2, {0, 2, 1, 3, -1}},
                                           MoveCase{"SamePlace", 2, 2, {0, 1, 2, 3, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParamMapClear, AllEmptiesTheMapWithEngineEntries) {
  qelParamMap map{{0, 1, -1, -1}, {-1, pc::kOutputLevel, 0xB0, 7}};  // fake codes, as numbers
  FakeAnswerer answerer;
  qelParamMapUpkeep(map, answerer).clearParamMap(-1);
  EXPECT_TRUE(map.empty());
}

TEST(ParamMapClear, OneModuleRemovesItsEntriesAndShiftsLaterOnes) {
  qelParamMap map{{1, 5, -1, -1}, {2, 5, 0xB0, 3}, {3, 5, -1, -1}, {-1, pc::kOutputLevel, -1, -1}, {2, 6, -1, -1}};  // fake codes, as numbers
  FakeAnswerer answerer;
  qelParamMapUpkeep(map, answerer).clearParamMap(2);
  EXPECT_EQ(asVector(map), (Entries{{1, 5, -1, -1}, {2, 5, -1, -1}, {-1, pc::kOutputLevel, -1, -1}}));  // fake codes, as numbers
}

TEST(ParamMapInsert, LaterEntriesMoveUpAndNewCodesAreAppended) {
  FakeAnswerer answerer;
  answerer.moduleCodes = {{1}, {7, pc::kModuleOn}, {2}};  // the new module stands at 1; fake codes, as numbers
  qelParamMap map{{0, 1, -1, -1}, {1, 2, 0xB0, 9}, {-1, pc::kOutputLevel, -1, -1}};  // fake codes, as numbers
  qelParamMapUpkeep(map, answerer).mapInsertedModule(1);
  EXPECT_EQ(asVector(map), (Entries{{0, 1, -1, -1}, {2, 2, 0xB0, 9}, {-1, pc::kOutputLevel, -1, -1}, {1, 7, -1, -1}, {1, pc::kModuleOn, -1, -1}}));  // fake codes, as numbers
}

TEST(ParamMapSetMapping, UpdatesInPlaceOrAppends) {
  FakeAnswerer answerer;
  qelParamMap map{{0, 1, -1, -1}, {0, 2, -1, -1}};  // fake codes, as numbers
  qelParamMapUpkeep upkeep(map, answerer);
  upkeep.makeParameterMappable(0, 1, 0xB0, 7);  // the fake answerer's codes, as numbers
  upkeep.makeParameterMappable(0, 1, -1, -1);  // a clear keeps the entry; the codes as numbers
  upkeep.makeParameterMappable(4, 600, 0x90, 60);
  EXPECT_EQ(asVector(map), (Entries{{0, 1, -1, -1}, {0, 2, -1, -1}, {4, 600, 0x90, 60}}));  // fake codes, as numbers
}

TEST(ParamMapVerify, KeepsStaleEntriesAndAddsMissingPairsOnly) {
  FakeAnswerer answerer;
  answerer.moduleCodes = {{3, 299, 300}, {pc::kModuleOn}};  // fake codes, as numbers
  // Stale: code 9 of module 0, and module 5 beyond the chain (an older preset).
  qelParamMap map{{0, 9, 0xB0, 1}, {5, pc::kModuleOn, 0xB0, 2}, {0, 3, 0xB0, 3}};  // fake codes, as numbers
  qelParamMapUpkeep(map, answerer).verifyParamMap();
  EXPECT_EQ(asVector(map),
            (Entries{{0, 9, 0xB0, 1}, {5, pc::kModuleOn, 0xB0, 2}, {0, 3, 0xB0, 3}, {0, 299, -1, -1}, {1, pc::kModuleOn, -1, -1}}));  // fake codes, as numbers
}

TEST(ParamMapVerify, CompleteMapIsLeftAlone) {
  FakeAnswerer answerer;
  answerer.moduleCodes = {{3}, {pc::kModuleOn}};  // fake codes, as numbers
  qelParamMap map{{1, pc::kModuleOn, 0xB0, 2}, {0, 3, -1, -1}};  // fake codes, as numbers
  const Entries before = asVector(map);
  qelParamMapUpkeep(map, answerer).verifyParamMap();
  EXPECT_EQ(asVector(map), before);
}

TEST(ParamMapModuleMappable, AllModulesScanCodesBelow300InOrder) {
  FakeAnswerer answerer;
  answerer.moduleCodes = {{5, 1}, {}, {299, 300}};  // fake codes, as numbers
  qelParamMap map;
  qelParamMapUpkeep(map, answerer).makeModuleMappable(-1);
  EXPECT_EQ(asVector(map), (Entries{{0, 1, -1, -1}, {0, 5, -1, -1}, {2, 299, -1, -1}}));  // fake codes, as numbers
}

}  // namespace
