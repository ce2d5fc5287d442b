// The order of the pointer moves the grid takes: a move made before the last
// one taken is stale, whatever the tick counter's wrap, a gap of weeks or a
// move stamped ahead of the clock did in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixture.h"
#include "toolkit/move_order.h"

namespace tmy::testing {
namespace {

constexpr std::uint64_t kDay = 24ull * 60 * 60 * 1000;
constexpr std::uint64_t kWrap = 1ull << 32;  // 49.7 days

struct Move {
  std::uint64_t made, now;  // on the 64-bit clock; the message keeps the low 32 bits
  bool taken;
};

struct OrderCase {
  std::string name;
  std::vector<Move> moves;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class MoveOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(MoveOrderTest, TakesEveryMoveMadeAfterTheLastTaken) {
  tk::MoveOrder order;
  int i = 0;
  for (const Move& m : GetParam().moves) {
    SCOPED_TRACE(::testing::Message() << "move " << i++ << " made at " << m.made);
    EXPECT_EQ(order.Take(static_cast<std::uint32_t>(m.made), m.now), m.taken);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveOrderTest,
    ::testing::Values(
        OrderCase{"InOrderAndStale",
                  {{1000, 1000, true}, {1010, 1012, true}, {1005, 1013, false}, {1010, 1014, true}}},
        OrderCase{"AcrossTheWrap",
                  {{kWrap - 20, kWrap - 10, true}, {kWrap + 5, kWrap + 6, true},
                   {kWrap - 15, kWrap + 7, false}}},
        // 2^31 ms and more between two moves compared as older in 32 bits.
        OrderCase{"AfterTwentyFiveDays", {{1000, 1000, true}, {1000 + 25 * kDay, 1000 + 25 * kDay, true}}},
        OrderCase{"AfterFiftyDays", {{1000, 1000, true}, {1100 + 50 * kDay, 1100 + 50 * kDay, true}}},
        OrderCase{"AfterAYear", {{5 * kDay, 5 * kDay, true}, {370 * kDay, 370 * kDay + 3, true}}},
        // Stamped a minute ahead: taken, as made now, and the moves after it too.
        OrderCase{"AMoveFromTheFuture",
                  {{1000, 1000, true}, {61000, 1001, true}, {1002, 1002, true}, {1003, 1003, true}}},
        OrderCase{"QueuedLongBeforeItIsAsked", {{3 * kDay, 3 * kDay + 40000, true}}}),
    [](const auto& info) { return info.param.name; });

TEST(MoveOrder, APressRestartsTheOrderAtItsOwnTime) {
  tk::MoveOrder order;
  ASSERT_TRUE(order.Take(5000, 5000));
  order.Restart(100 + 30 * kDay, 100 + 30 * kDay);
  EXPECT_FALSE(order.Take(90 + 30 * kDay, 101 + 30 * kDay)) << "made before the press";
  EXPECT_TRUE(order.Take(110 + 30 * kDay, 111 + 30 * kDay));
  // A press stamped ahead of the clock holds back nothing after it.
  order.Restart(999999, 2000 + 30 * kDay);
  EXPECT_TRUE(order.Take(2001 + 30 * kDay, 2001 + 30 * kDay));
}

// Every showing of the grid forgets the moves of the last one.
TEST(MoveOrder, TheGridsImageForgetsAtEveryShowing) {
  SimProgram sp;
  Program& p = sp.Start();
  tk::MoveOrder& order = p.Form1->Tabla.Moves();
  p.Form1->Show();
  ASSERT_TRUE(order.Take(1000 + kDay, 1000 + kDay));
  EXPECT_FALSE(order.Take(500, 1001 + kDay));
  p.Form1->Show();  // already shown: nothing forgotten
  EXPECT_FALSE(order.Take(500, 1001 + kDay));
  p.Form1->Hide();
  p.Form1->Show();
  EXPECT_TRUE(order.Take(500, 1001 + kDay));
}

}  // namespace
}  // namespace tmy::testing
