/*
 * Checks the record that describes a button and the small hash table that holds a control's
 * attachments. The button tests cover the values a new record starts with, where its switched
 * state is stored and which colour it takes on when attached. The table tests insert objects that
 * count their own destruction, so the running total shows who owned an object at each replace,
 * release and take.
 */
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "gui/controls/base/YAttachmentTable.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YControl.h"

namespace {

// Adds 1 to the caller's counter on destruction; the counter is held by reference and must outlive
// the object.
struct Counted : YOwnedObjectSlot::Object {
  explicit Counted(int& deletions) : deletions(deletions) {}
  ~Counted() override { ++deletions; }
  int& deletions;
};

constexpr std::uint32_t kCSBC = YControl::Tag("CSBC");

TEST(ButtonInfo, StartsWithTheStandardFlagsAndLimits) {
  struct Case {
    bool switchable;
    std::uint8_t stateFlags;
  };
  // The two values differ in the bit 0x20, which is set for a switchable button.
  for (const Case& c : {Case{false, 0xD3}, Case{true, 0xF3}}) {
    SCOPED_TRACE(c.switchable);
    std::unique_ptr<YButtonInfo> info = MakeButtonInfo("Invert", YCaptionRef("Inv", 0), c.switchable);
    EXPECT_EQ(info->stateFlags, c.stateFlags);
    EXPECT_EQ(info->styleFlags, 0x01);
    EXPECT_EQ(info->minimalWidth, 0);
    // The largest 32-bit signed value, so in effect no upper limit.
    EXPECT_EQ(info->maximalWidth, 0x7fffffff);
    EXPECT_EQ(info->order, 0);
    EXPECT_EQ(info->layoutRatio, 0);
    EXPECT_EQ(info->GetColor(), 0x808080u);
    EXPECT_EQ(info->name, YString("Invert"));
    EXPECT_EQ(info->GetCaption().GetText(), YString("Inv"));
    EXPECT_EQ(info->button, nullptr);
    EXPECT_EQ(info->attachments.Find(0), -1);
  }
}

TEST(ButtonInfo, SwitchedStateLivesInTheGivenByteOrInItsOwn) {
  std::uint8_t external = 1;
  std::unique_ptr<YButtonInfo> linked = MakeButtonInfo("a", YCaptionRef(), true, &external);
  // The record keeps the address and not a copy, so a write to the variable shows at once and the
  // variable must outlive the record.
  EXPECT_EQ(linked->GetSwitchedState(), &external);
  EXPECT_TRUE(linked->IsSwitched());
  external = 0;
  EXPECT_FALSE(linked->IsSwitched());

  std::unique_ptr<YButtonInfo> first = MakeButtonInfo("b", YCaptionRef(), true);
  std::unique_ptr<YButtonInfo> second = MakeButtonInfo("c", YCaptionRef(), true);
  ASSERT_NE(first->GetSwitchedState(), nullptr);
  // Without an external byte each record has its own; a shared one would switch both buttons
  // together.
  EXPECT_NE(first->GetSwitchedState(), second->GetSwitchedState());
  *first->GetSwitchedState() = 1;
  EXPECT_TRUE(first->IsSwitched());
  EXPECT_FALSE(second->IsSwitched());
}

TEST(ButtonInfo, AttachingGivesTheControlsColourUnlessItKeepsItsOwn) {
  YControl control(nullptr, "Panel");
  control.SetColorize(0x123456);
  std::unique_ptr<YButtonInfo> plain = MakeButtonInfo("a", YCaptionRef(), false);
  std::unique_ptr<YButtonInfo> own = MakeButtonInfo("b", YCaptionRef(), false);
  own->SetOwnColor(0xFF00FF);
  // Plain pointers are taken before the moves, which leave the unique pointers empty.
  YButtonInfo* plainInfo = plain.get();
  YButtonInfo* ownInfo = own.get();
  control.AttachObject(std::move(plain));
  control.AttachObject(std::move(own));
  EXPECT_EQ(plainInfo->GetColor(), 0x123456u);
  EXPECT_EQ(ownInfo->GetColor(), 0xFF00FFu);
  EXPECT_EQ(plainInfo->GetControl(), &control);
}

TEST(AttachmentTable, TagsProbeFromTheirHomeEntry) {
  EXPECT_EQ(YAttachmentTable<8>::HomeEntry(kCSBC), 1u);
  EXPECT_EQ(YAttachmentTable<8>::HomeEntry(0), 0u);
  EXPECT_EQ(YAttachmentTable<16>::HomeEntry(YControl::Tag("CCDE")), 1u);
  EXPECT_EQ(YAttachmentTable<16>::HomeEntry(YControl::Tag("CCBI")), 11u);

  // Tags 1 and 0x0100 share home entry 1: the second moves on by one, and each is found again.
  int deletions = 0;
  // Declared before the table, so they are destroyed after it. They live on the stack, and the
  // table may hold them only as references.
  Counted a(deletions), b(deletions), user(deletions);
  YAttachmentTable<8> table;
  ASSERT_TRUE(table.Insert(1, &a, YAttachmentTable<8>::kReference, false));
  ASSERT_TRUE(table.Insert(0x0100, &b, YAttachmentTable<8>::kReference, false));
  // Tag 0 is a key like the others, with home entry 0, and not a mark for a free entry.
  ASSERT_TRUE(table.Insert(0, &user, YAttachmentTable<8>::kReference, false));
  EXPECT_EQ(table.Find(1), 1);
  EXPECT_EQ(table.Find(0x0100), 2);
  EXPECT_EQ(table.Find(0), 0);
  EXPECT_EQ(table.Get(0x0100), &b);
  EXPECT_EQ(table.Get(0), &user);
  // A freed entry on the way does not hide the tag behind it.
  table.Release(1);
  // The search for 0x0100 starts at entry 1, now free, and has to go on to entry 2.
  EXPECT_EQ(table.Get(0x0100), &b);
  EXPECT_EQ(table.Get(1), nullptr);
  EXPECT_EQ(deletions, 0);
}

TEST(AttachmentTable, OwnedObjectsGoWithTheirEntryAndAFullTableRefuses) {
  int deletions = 0;
  // Both outlive the inner block, so their own destruction does not enter the totals checked
  // below.
  Counted extra(deletions), borrowed(deletions);
  {
    YAttachmentTable<8> table;
    for (std::uint32_t tag = 1; tag <= 8; ++tag)
      ASSERT_TRUE(table.Insert(tag, new Counted(deletions), YAttachmentTable<8>::kOwned, true));
    // Full: a ninth tag is refused after one pass and nothing is overwritten.
    EXPECT_FALSE(table.Insert(9, &extra, YAttachmentTable<8>::kOwned, false));
    for (std::uint32_t tag = 1; tag <= 8; ++tag) EXPECT_GE(table.Find(tag), 0) << tag;
    // The refused object was offered as owned but was not deleted: after a failed insert it still
    // belongs to the caller.
    EXPECT_EQ(deletions, 0);

    // The same tag again replaces, deleting the owned object it held.
    EXPECT_TRUE(table.Insert(3, new Counted(deletions), YAttachmentTable<8>::kOwned, true));
    EXPECT_EQ(deletions, 1);
    // A reference replaced or released is not deleted; an owned one released is.
    EXPECT_TRUE(table.Insert(4, &borrowed, YAttachmentTable<8>::kReference, true));
    // The object first stored under tag 4 was owned and goes when the reference takes its place.
    EXPECT_EQ(deletions, 2);
    table.Release(4);
    EXPECT_EQ(deletions, 2);
    table.Release(5);
    EXPECT_EQ(deletions, 3);
    // Taken objects are the caller's.
    std::unique_ptr<YOwnedObjectSlot::Object> taken(table.Take(6));
    // Nine counted objects were allocated, eight at first and one replacement for tag 3. Tags 1,
    // 2, 3, 7 and 8 still hold one when the block ends.
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(table.Find(6), -1);
  }
  // Five owned objects were left in the table; the taken one goes with its pointer.
  EXPECT_EQ(deletions, 3 + 5 + 1);
}

}  // namespace
