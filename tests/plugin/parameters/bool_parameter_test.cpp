/*
 * Checks the on/off parameters: how a position becomes a bool, which events a change raises, how
 * texts are read, what setup leaves behind and how the value is stored. The parameter works on a
 * bool it is bound to, so the tests read and write that variable directly. A change raises the
 * applied event at once, while the changed event waits in the global queue until ExecuteAll runs
 * it.
 */
#include "plugin/parameters/YBoolParameter.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/events/YEventQueue.h"
#include "plugin/parameters/YSectionSwitchParameter.h"
#include "storage/tree/YXMLItem.h"
#include "support/ParameterFixtures.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"
#include "support/StringPrinting.h"

namespace {

TEST(BoolParameter, AChangeIsWrittenPostedAndAppliedAtOnce) {
  // The queue is shared by the whole process, so whatever is still pending runs before the
  // counters attach.
  GlobalEventQueue().ExecuteAll();
  bool bound = false;
  YBoolParameter parameter(bound);
  EventCounter applied, changed;
  applied.Attach(parameter.AppliedEvent);
  changed.Attach(parameter.ValueChangedEvent);
  // Positions below 0.5 mean off. The parameter is off already, so 0.49 is no change and raises
  // nothing.
  EXPECT_FALSE(parameter.SetNormalized(0.49));
  EXPECT_EQ(applied.calls, 0);
  EXPECT_TRUE(parameter.SetNormalized(0.5));
  EXPECT_TRUE(bound);
  EXPECT_TRUE(parameter.Changed);
  EXPECT_EQ(applied.calls, 1);
  // The post is still pending here; its handler runs only with the ExecuteAll below.
  EXPECT_EQ(parameter.ValueChangedEvent.GetPendingCount(), 1);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(changed.calls, 1);
}

TEST(BoolParameter, TextsAndTheirReading) {
  YBoolParameter parameter;
  EXPECT_EQ(parameter.GetKind(), YParameter::Boolean);
  // A boolean has no value object, so callers of GetValue have to expect null.
  EXPECT_EQ(parameter.GetValue(), nullptr);
  EXPECT_EQ(parameter.GetStepCount(), 2);
  EXPECT_EQ(parameter.GetText(), YString("Off"));
  EXPECT_EQ(parameter.GetTextForNormalized(0.5), YString("On"));
  EXPECT_EQ(parameter.GetTextForNormalized(0.2), YString("Off"));
  // Only "0" reads as off, so a host that types "Off" switches it on.
  EXPECT_EQ(parameter.ParseNormalized(YString("0")), 0.0);
  EXPECT_EQ(parameter.ParseNormalized(YString("Off")), 1.0);
  EXPECT_EQ(parameter.ParseNormalized(YString("")), 1.0);
  // The text is compared, not its number: "00" is zero as a number and still reads as on.
  EXPECT_EQ(parameter.ParseNormalized(YString("00")), 1.0);
}

TEST(BoolParameter, SetupMakesTheValueItsDefaultAndSetsTheLookFlags) {
  RecordingOwner owner;
  bool bound = false;
  YBoolParameter parameter(bound);
  // Setup changes only some of the low bits. 0xF7 becomes 0xF9: bit 3 is set, bits 1 and 2 are
  // cleared, and the upper four stay. The second call starts from 0 and ends with bits 2 and 3
  // set, 0x0C.
  parameter.BoolFlags = 0xF7;
  parameter.SetupBoolParameter(&owner, YString("Bypass"), YString(), YString("Off switch"), true, 3, true);
  // Setup writes the default through to the bound bool and marks the parameter as changed.
  EXPECT_TRUE(bound);
  EXPECT_TRUE(parameter.Default);
  EXPECT_TRUE(parameter.Changed);
  EXPECT_EQ(parameter.GetDefaultNormalized(), 1.0);
  EXPECT_EQ(parameter.BoolFlags, 0xF9);
  EXPECT_EQ(parameter.Variant, 3);
  EXPECT_TRUE(parameter.HasFlags(YParameter::Stepped));
  EXPECT_EQ(parameter.ShortName, YTinyString("Bypass"));
  EXPECT_EQ(owner.parameters.size(), 1u);
  parameter.BoolFlags = 0;
  // A null owner is accepted, and setting up again replaces the value: the true from the first
  // call becomes false.
  parameter.SetupBoolParameter(nullptr, YString("Bypass"), YString(), YString(), false, 0, false);
  EXPECT_EQ(parameter.BoolFlags, 0x0C);
  EXPECT_FALSE(bound);
}

// A host set of a section switch (the tempo sync's "Sync" row) reaches the processing at once.
TEST(SectionSwitchParameter, AChangeIsWrittenPostedAndApplied) {
  GlobalEventQueue().ExecuteAll();
  bool bound = false;
  YSectionSwitchParameter parameter(bound);
  EXPECT_EQ(parameter.GetKind(), YParameter::SectionSwitch);
  EventCounter applied, changed;
  applied.Attach(parameter.AppliedEvent);
  changed.Attach(parameter.ValueChangedEvent);
  EXPECT_TRUE(parameter.SetNormalized(1.0));
  EXPECT_TRUE(bound);
  EXPECT_TRUE(parameter.Changed);
  // 0.7 is still on, so nothing changes and both counts below stay at 1.
  EXPECT_FALSE(parameter.SetNormalized(0.7));
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(changed.calls, 1);
  EXPECT_EQ(applied.calls, 1);
}

TEST(BoolParameter, DeletesItsAttachment) {
  struct Attached : YOwnedObjectSlot::Object {
    explicit Attached(bool& deleted) : deleted(deleted) {}
    ~Attached() override { deleted = true; }
    bool& deleted;
  };
  // Declared outside the inner block, because the attachment's destructor writes to it when the
  // parameter goes.
  bool deleted = false;
  {
    YSectionSwitchParameter parameter;
    EXPECT_EQ(parameter.Attachment, nullptr);
    parameter.Attachment = std::make_unique<Attached>(deleted);
  }
  EXPECT_TRUE(deleted);
}

}  // namespace

namespace {

TEST(BoolParameterStore, RoundTripsAnInt8AndSkipsTheDefault) {
  YXMLItem tree;
  bool saved = false;
  YBoolParameter switchOn(saved);
  switchOn.SetupBoolParameter(nullptr, YString("Solo"), YString(), YString(), false, 0, true);
  // With false as the second argument, a value equal to its default is left out and the tree stays
  // empty.
  switchOn.Store(Saving(tree), false);
  EXPECT_EQ(tree.GetAttributeCount(), 0);
  saved = true;
  switchOn.Store(Saving(tree), false);
  EXPECT_EQ(StoredAttribute(tree, YString("#Solo")), "3:1");

  bool loaded = false;
  YBoolParameter fresh(loaded);
  fresh.SetupBoolParameter(nullptr, YString("Solo"), YString(), YString(), false, 0, true);
  // Setup has set the flag, so it is cleared to show that loading sets it again.
  fresh.Changed = false;
  fresh.Store(Loading(tree), false);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(fresh.Changed);
  YXMLItem empty;
  // A missing attribute loads the default instead of keeping the current value: `loaded` goes from
  // true back to false. This matches saving, which leaves the default out.
  fresh.Store(Loading(empty), false);
  EXPECT_FALSE(loaded);

  // A generic store writes the default too; any number but 0 loads as on.
  saved = false;
  switchOn.Store(Saving(empty), true);
  EXPECT_EQ(StoredAttribute(empty, YString("#Solo")), "3:0");
  YXMLItem legacy;
  // The legacy form uses another key, "parameter" before the name instead of "#", and here a wider
  // integer; 5 must load as on.
  legacy.SetAttribute(YString("parameterSolo"), Int32Value(5));
  fresh.Store(LoadingLegacy(legacy), false);
  EXPECT_TRUE(loaded);
}

}  // namespace
