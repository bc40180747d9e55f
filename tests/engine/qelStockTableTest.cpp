/*
 * Checks the stock parameter table that each engine holds, first by sample rows and then as a
 * whole, and after that the tonestack types. The typed tests run once for each precision on the
 * fixture's engine and read rows through getStockParameter. Row contents and automation order are
 * tied together: a row's iAutomationIndex must agree with its place in the automatable list. A
 * plain test then builds one engine of each precision on the same host and compares the two tables
 * code by code.
 */
#include "framework/qelTonestackTypes.h"
#include "qelEngineTestKit.h"

#include <cstring>

namespace {

template <typename Prec>
class StockTable : public qelEngineFixture<Prec> {};
TYPED_TEST_SUITE(StockTable, qelPrecisions);

struct RowCase {
  int32_t code;
  const char* longName;
  const char* shortName;  // null for none
  // For a code without a parameter (5, 300 and 511 below) both limits are -1, so lo equals hi.
  float lo;
  float hi;
  int32_t kind;
  // Place in the automation order, or -1 for a parameter outside it. Code 28 has 18 here and
  // stands at order[18] in the next test.
  int32_t automationIndex;
  // Compared with the row's fDefault. In these rows an automatable parameter holds its lower limit
  // and the others hold -2000000.
  float cached;
};

// The codes stand as numbers, not names: the stock numbering itself is what these rows check
// (the table is written with the names, so a name moved to another number fails here).
const RowCase kRows[] = {
    {28, "Output level", "Out Vol", -32.0f, 32.0f, 2, 18, -32.0f},
    {234, "Distpedal Gain", "Ped Gain", 0.0f, 10.0f, 2, 0, 0.0f},
    {0, "Preamp Gain", "Pre Gain", 0.0f, 10.0f, 2, 8, 0.0f},
    {250, "Power amp drive 2", "Drive", 0.0f, 10.0f, 2, 32, 0.0f},
    {199, "Presence", "Presence", 0.0f, 10.0f, 2, -1, -2000000.0f},
    {4, "Clean", "CleanDrt", 0.0f, 1.0f, 4, 16, 0.0f},
    {14, "Type (1st)", nullptr, 0.0f, 10.0f, 1, -1, -2000000.0f},
    {87, "Second order filter (5th)", nullptr, 0.0f, 1.0f, 4, -1, -2000000.0f},
    {64, "Frequency (3rd)", nullptr, 10.0f, 22000.0f, 2, -1, -2000000.0f},
    {233, "Feedback", nullptr, -1.0f, 1.0f, 2, -1, -2000000.0f},
    {5, nullptr, nullptr, -1.0f, -1.0f, 2, -1, -2000000.0f},
    {300, nullptr, nullptr, -1.0f, -1.0f, 2, -1, -2000000.0f},
    {511, nullptr, nullptr, -1.0f, -1.0f, 2, -1, -2000000.0f},
};

TYPED_TEST(StockTable, RowsAreTranscribedExactly) {
  for (const RowCase& c : kRows) {
    const qelStockParameter* r = this->engine->getStockParameter(c.code);
    // A code without a parameter still has a row, so null is wrong for every code here. The assert
    // ends the test before the reads below would go through a null pointer.
    ASSERT_NE(r, nullptr) << c.code;
    if (c.longName) {
      ASSERT_NE(r->szLongName, nullptr) << c.code;
      EXPECT_STREQ(r->szLongName, c.longName) << c.code;
    } else {
      EXPECT_EQ(r->szLongName, nullptr) << c.code;
    }
    if (c.shortName) {
      ASSERT_NE(r->szShortName, nullptr) << c.code;
      EXPECT_STREQ(r->szShortName, c.shortName) << c.code;
    } else {
      EXPECT_EQ(r->szShortName, nullptr) << c.code;
    }
    // Exact comparison is right for these floats: the expected values, 22000 and -2000000 among
    // them, are whole numbers that a float holds without rounding.
    EXPECT_EQ(r->fMin, c.lo) << c.code;
    EXPECT_EQ(r->fMax, c.hi) << c.code;
    EXPECT_EQ(r->iKind, c.kind) << c.code;
    EXPECT_EQ(r->iAutomationIndex, c.automationIndex) << c.code;
    EXPECT_EQ(r->fDefault, c.cached) << c.code;
  }
}

TYPED_TEST(StockTable, FilledCountsBoolRangesAndAutomationOrder) {
  auto& e = *this->engine;
  int filled = 0;
  for (int32_t code = 0; code < 512; ++code) {
    const qelStockParameter* r = e.getStockParameter(code);
    // The long name alone decides whether a row counts as filled.
    if (!r->szLongName) continue;
    ++filled;
    if (r->iKind == 4) {
      EXPECT_EQ(r->fMin, 0.0f) << code;
      EXPECT_EQ(r->fMax, 1.0f) << code;
    }
    if (r->szShortName) {
      // Eight characters without the terminator, so "CleanDrt" just fits.
      EXPECT_LE(std::strlen(r->szShortName), 8u) << code;
    }
  }
  EXPECT_EQ(filled, 157);
  // The automation order by number, for the same reason as the rows above.
  const int32_t order[] = {234, 235, 236, 237, 238, 239, 240, 241, 0,   106, 107, 108, 244, 245, 246, 247, 4,
                           23,  28,  166, 167, 180, 181, 182, 183, 198, 162, 24,  242, 243, 248, 249, 250};
  // Must stop the test when it fails, or the loop would ask for positions that the engine does not
  // have.
  ASSERT_EQ(e.getAutomatableCount(), 33);
  for (int32_t i = 0; i < 33; ++i) {
    // Compares addresses: both accessors must hand out the same row object, not an equal copy. The
    // next line checks the way back, from the row to its position.
    EXPECT_EQ(e.getAutomatableParameter(i), e.getStockParameter(order[i])) << i;
    EXPECT_EQ(e.getStockParameter(order[i])->iAutomationIndex, i) << i;
  }
}

TEST(StockTableBothPrecisions, BuildIdenticalTables) {
  qelFakeHost host;
  qelTestEngine<float, 0> f(&host);
  qelTestEngine<double, 1> d(&host);
  for (int32_t code = 0; code < 512; ++code) {
    const qelStockParameter* a = f.getStockParameter(code);
    const qelStockParameter* b = d.getStockParameter(code);
    // Compares the pointers and not the letters, so both precisions must refer to the same string
    // object.
    EXPECT_EQ(a->szLongName, b->szLongName) << code;
    EXPECT_EQ(a->fMin, b->fMin) << code;
    EXPECT_EQ(a->fMax, b->fMax) << code;
    EXPECT_EQ(a->iKind, b->iKind) << code;
    EXPECT_EQ(a->iAutomationIndex, b->iAutomationIndex) << code;
  }
}

TEST(TonestackTypes, TableAndLookup) {
  ASSERT_EQ(getTonestackTypeCount(), 22);
  struct Case {
    int32_t position;
    int32_t id;
    const char* name;
  };
  // Position and id are different numbers: position 7 holds id 4, and position 21 holds id 22.
  const Case cases[] = {{0, 9, "No tonestack"},          {1, 0, "British"},
                        {5, 5, "Flathill \"Orange\""},    {7, 4, "BluesMaker '62"},
                        {8, 2, "Sher'ff"},                {14, 14, "Brennix Fenmore (Rythm)"},
                        {20, 20, "Brennix Oberlin (Crunch & Lead)"}, {21, 22, "Brennix Oberlin (Clean)"}};
  for (const Case& c : cases) {
    const qelTonestackType* t = getTonestackType(c.position);
    ASSERT_NE(t, nullptr) << c.position;
    EXPECT_EQ(t->id, c.id) << c.position;
    EXPECT_STREQ(t->name, c.name) << c.position;
  }
  // One past the last position. Id 22 does exist, at position 21, so this also shows that the
  // lookup goes by position.
  EXPECT_EQ(getTonestackType(22), nullptr);
  EXPECT_EQ(getTonestackType(-1), nullptr);
  EXPECT_EQ(findTonestackPosition(9), 0);
  EXPECT_EQ(findTonestackPosition(0), 1);
  // Id 21 belongs to no type although position 21 is filled. The answer is -1 because 0 is a real
  // position, that of id 9.
  EXPECT_EQ(findTonestackPosition(21), -1);
  EXPECT_EQ(findTonestackPosition(99), -1);
}

}  // namespace
