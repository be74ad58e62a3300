/*
 * Checks that children are sorted by their order key, that equal keys keep the order of creation,
 * and that the comparison holds for keys at both ends of the 32-bit range.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "support/StringPrinting.h"

namespace {

struct ChildOrderTest : ControlTest {};

TEST_F(ChildOrderTest, ChildrenSortStablyByOrderKeyAcrossTheWholeRange) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  struct Row {
    std::vector<std::int32_t> keys;
    std::string order;
  };
  // Children are named a, b, c and so on as they are made. Keys 3, 1, 3, 2 give "b d a c", where a
  // stays before c because both have 3.
  const Row rows[] = {
      {{3, 1, 3, 2}, "b d a c"},
      // A difference of these keys would overflow.
      {{100, kLowest + 5}, "b a"},
      {{std::numeric_limits<std::int32_t>::max(), kLowest, 0}, "b c a"},
      {{7}, "a"},
      {{}, ""},
  };
  for (const Row& row : rows) {
    LogControl* window = MakeWindow({100, 100}, false);
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
      auto* child = new LogControl(window, std::string(1, char('a' + i)), nullptr);
      child->SetOrderKey(row.keys[i]);
    }
    window->SortChildren();
    std::string order;
    for (const YControl* child : window->GetChildren())
      order += (order.empty() ? "" : " ") + Printable(child->GetName());
    EXPECT_EQ(order, row.order);
  }
}

TEST(ChildOrder, CompareIsThreeWay) {
  YControl a(nullptr, YString::Literal("A"));
  YControl b(nullptr, YString::Literal("B"));
  a.SetOrderKey(std::numeric_limits<std::int32_t>::min() + 5);
  b.SetOrderKey(100);
  // Subtracting the keys would wrap: -2147483643 - 100 comes out positive in 32 bits and would
  // turn the order round.
  EXPECT_EQ(CompareChildOrderKey(&a, &b), -1);
  EXPECT_EQ(CompareChildOrderKey(&b, &a), 1);
  EXPECT_EQ(CompareChildOrderKey(&a, &a), 0);
}

}  // namespace
