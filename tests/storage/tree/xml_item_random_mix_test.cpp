/*
 * RandomMix draws from the global SharedRandomState, so these tests first put that state where the
 * wanted draws will come out and then compare the mixed trees as text. ArrangeDraws does the
 * search, and its list has to name the draws in the order RandomMix makes them: the item's value,
 * its children, the children found only in the other tree, then the attributes. The other tree is
 * checked too, because mixing takes the matched children out of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/math/SharedRandomState.h"
#include "storage/tree/YXMLItem.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// How a draw is cut from the random bits: a coin is the lowest bit, an eighth the lowest three
// bits (0 to 7), a third the remainder by three (0 to 2).
enum DrawKind { kCoin, kEighth, kThird };
struct Draw {
  DrawKind kind;
  std::uint32_t value;
};

// Sets the shared state to one whose next draws are exactly these, found by trying states.
void ArrangeDraws(const std::vector<Draw>& draws) {
  // The loop tries about 12,600 states. The longest lists have six draws; the one in the first
  // test fits one state in 2 * 8 * 8 * 2 * 3 * 3 = 2304 if the draws are evenly spread, so a
  // longer list may find none.
  for (std::uint64_t seed = 1; seed < 100000000; seed += 7919) {
    SharedRandomState = seed;
    bool all = true;
    for (const Draw& draw : draws) {
      const std::uint32_t bits = NextSharedRandom();
      const std::uint32_t got = draw.kind == kCoin ? bits & 1 : draw.kind == kEighth ? bits & 7 : bits % 3;
      if (got != draw.value) {
        all = false;
        break;
      }
    }
    if (all) {
      // Trying the draws has moved the state on, so it goes back to the seed and RandomMix sees
      // the same sequence from its start.
      SharedRandomState = seed;
      return;
    }
  }
  FAIL() << "no state gives these draws";
}

YXMLItem* AddNumbered(YXMLItem& parent, const char* name, std::int32_t number) {
  YXMLItem* child = parent.AddSubItem(YString::Literal(name));
  child->SetAttribute("n", Int32Value(number));
  return child;
}

TEST(RandomMix, SameNamedChildrenPairInOrder) {
  YXMLItem item("root");
  AddNumbered(item, "band", 1);
  AddNumbered(item, "band", 2);
  AddNumbered(item, "band", 3);
  AddNumbered(item, "keep", 4);
  YXMLItem other("root");
  other.SetAttribute("g", Int32Value(5));
  other.SetAttribute("h", Int32Value(6));
  AddNumbered(other, "band", 10);
  AddNumbered(other, "band", 20);
  AddNumbered(other, "extra", 30)->AddSubItem("inner");
  // The value stays; the first two bands become copies of theirs; the third finds none; the extra
  // child joins without its own child; g is taken over, h is not.
  ArrangeDraws({{kCoin, 0}, {kEighth, 1}, {kEighth, 1}, {kCoin, 1}, {kThird, 0}, {kThird, 2}});
  // The third band and "keep" use up no draw, since the other tree has no partner left for them.
  // The fourth draw therefore belongs to "extra", and the two thirds to g and h.
  item.RandomMix(other, false);
  EXPECT_EQ(TreeText(item), "root{g=5}(band{n=10},band{n=20},band{n=3},keep{n=4},extra{n=30})");
  // The paired bands have left the other tree, while "extra" was copied and stays with its child.
  EXPECT_EQ(TreeText(other), "root{g=5;h=6}(extra{n=30}(inner))");
}

TEST(RandomMix, AChildWithANamesakeIsDroppedOrDoubled) {
  const auto build = [](YXMLItem& item, YXMLItem& other) {
    AddNumbered(item, "band", 1);
    AddNumbered(item, "band", 2);
    AddNumbered(other, "band", 10);
    AddNumbered(other, "band", 20);
  };
  YXMLItem dropping("root"), dropOther("root");
  build(dropping, dropOther);
  // An eighth of 2 calls for a coin: 1 drops band 1. The second band then draws 1 and becomes a
  // copy of its partner, n=20.
  ArrangeDraws({{kCoin, 0}, {kEighth, 2}, {kCoin, 1}, {kEighth, 1}});
  dropping.RandomMix(dropOther, false);
  EXPECT_EQ(TreeText(dropping), "root(band{n=20})");
  EXPECT_EQ(TreeText(dropOther), "root");

  // The copy appended last is visited too: it finds no band left in other.
  YXMLItem doubling("root"), doubleOther("root");
  build(doubling, doubleOther);
  // The same eighth with coin 0 appends a copy of the partner, n=10. The 0 drawn for the second
  // band leaves it at n=2, yet its partner is used up as well.
  ArrangeDraws({{kCoin, 0}, {kEighth, 2}, {kCoin, 0}, {kEighth, 0}});
  doubling.RandomMix(doubleOther, false);
  EXPECT_EQ(TreeText(doubling), "root(band{n=1},band{n=2},band{n=10})");
  EXPECT_EQ(TreeText(doubleOther), "root");
}

TEST(RandomMix, DeepMixesMatchedChildren) {
  const auto build = [](YXMLItem& item, YXMLItem& other) {
    YXMLItem* b = AddNumbered(item, "b", 1);
    b->AddSubItem("c")->GetValue().SetString("1");
    YXMLItem* match = AddNumbered(other, "b", 2);
    match->AddSubItem("c")->GetValue().SetString("2");
    match->AddSubItem("d")->AddSubItem("e");
  };
  YXMLItem deep("a"), deepOther("a");
  build(deep, deepOther);
  // With the deep flag an eighth of 3 mixes the matched pair by the same rules: coin 0 keeps the
  // value of b, 1 turns c into a copy, coin 1 lets d join without e, and third 0 takes over n.
  ArrangeDraws({{kCoin, 0}, {kEighth, 3}, {kCoin, 0}, {kEighth, 1}, {kCoin, 1}, {kThird, 0}});
  deep.RandomMix(deepOther, true);
  EXPECT_EQ(TreeText(deep), "a(b{n=2}(c=\"2\",d))");
  EXPECT_EQ(TreeText(deepOther), "a");

  YXMLItem shallow("a"), shallowOther("a");
  build(shallow, shallowOther);
  // The same eighth without the deep flag leaves the child as it is, so two draws are enough.
  ArrangeDraws({{kCoin, 0}, {kEighth, 3}});
  shallow.RandomMix(shallowOther, false);
  EXPECT_EQ(TreeText(shallow), "a(b{n=1}(c=\"1\"))");
  EXPECT_EQ(TreeText(shallowOther), "a");
}

TEST(RandomMix, AnOtherWithoutChildrenOrAttributesChangesAtMostTheValue) {
  for (const std::uint32_t coin : {0u, 1u}) {
    YXMLItem item("a");
    item.GetValue().SetString("mine");
    AddNumbered(item, "child", 1);
    YXMLItem other("a");
    other.GetValue().SetString("theirs");
    // The coin alone decides here: 0 keeps "mine" and 1 takes "theirs".
    ArrangeDraws({{kCoin, coin}});
    item.RandomMix(other, true);
    EXPECT_EQ(TreeText(item), coin ? "a=\"theirs\"(child{n=1})" : "a=\"mine\"(child{n=1})");
  }
}

TEST(RandomMix, TheSameStateGivesTheSameMix) {
  const auto build = [](YXMLItem& item, int offset) {
    for (int i = 0; i < 12; ++i) {
      // Names repeat every three steps, which gives four children of each name to pair. For i = 4
      // both trees get an "lfo", with n=4 and gain=0 in one and n=104 and gain=400 in the other.
      YXMLItem* band = AddNumbered(item, i % 3 == 0 ? "band" : i % 3 == 1 ? "lfo" : "env", i + offset);
      AddNumbered(*band, "point", i);
      AddNumbered(*band, "point", i + 1);
      band->SetAttribute("gain", Int32Value(i * offset));
    }
  };
  std::string first;
  for (int run = 0; run < 2; ++run) {
    YXMLItem item("preset"), other("preset");
    build(item, 0);
    build(other, 100);
    // Both the trees and the state are rebuilt for each run, as the mix changes all of them.
    SharedRandomState = 123456789;
    item.RandomMix(other, true);
    if (run == 0) first = TreeText(item);
    EXPECT_EQ(TreeText(item), first);
  }
}

}  // namespace
