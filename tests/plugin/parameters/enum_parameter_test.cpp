/*
 * Checks a parameter whose value is one item of a named list, from setting it by position to
 * storing it in a tree and loading it again. A parameter works on an index, either its own or one
 * bound from outside, and changes to it are announced through an event that waits in the global
 * queue. Storing writes the item's name or its index, depending on a list flag, and leaves out the
 * default unless a generic store is asked for. Loading accepts both the current keys and the
 * legacy ones.
 */
#include "plugin/parameters/YEnumParameter.h"

#include <gtest/gtest.h>

#include "foundation/events/YEventQueue.h"
#include "storage/tree/YXMLItem.h"
#include "support/ParameterFixtures.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"
#include "support/StringPrinting.h"

namespace enum_parameter_test {

namespace {

constexpr const char* kModes[4] = {"Off", "Peak", "RMS", "Envelope"};
constexpr const char* kOne[1] = {"Only"};

TEST(EnumParameter, PositionsSelectTheNearestItem) {
  // The queue is shared by the whole program, so events left in it would spoil the count of 0
  // expected below.
  GlobalEventQueue().ExecuteAll();
  std::int32_t bound = 0;
  YEnumParameter parameter(bound);
  parameter.Value.SetItems(kModes, 4);
  EventCounter changed;
  changed.Attach(parameter.ValueChangedEvent);
  EXPECT_FALSE(parameter.SetNormalized(0.0));
  EXPECT_EQ(GlobalEventQueue().GetCount(), 0);
  // Four items give three gaps: 0.5 * 3 is 1.5, which goes to index 2.
  EXPECT_TRUE(parameter.SetNormalized(0.5));
  EXPECT_EQ(bound, 2);
  EXPECT_TRUE(parameter.SetNormalized(1.0));
  EXPECT_EQ(bound, 3);
  GlobalEventQueue().ExecuteAll();
  // Two changes were made before the queue ran, yet the listener is called once, because an event
  // already pending is not queued again.
  EXPECT_EQ(changed.calls, 1);
  EXPECT_EQ(parameter.GetText(), YString("Envelope"));
  EXPECT_EQ(parameter.GetTextForNormalized(0.3), YString("Peak"));
  EXPECT_DOUBLE_EQ(parameter.ParseNormalized(YString("rms")), 2.0 / 3.0);
  EXPECT_EQ(parameter.GetNormalized(), 1.0);
  // The step count is the number of items, not the number of gaps between them.
  EXPECT_EQ(parameter.GetStepCount(), 4);
  EXPECT_EQ(parameter.GetKind(), YParameter::Enumeration);
}

TEST(EnumParameter, OneItemSitsAtZero) {
  YEnumParameter parameter;
  parameter.Value.SetItems(kOne, 1);
  EXPECT_EQ(parameter.GetNormalized(), 0.0);
  EXPECT_EQ(parameter.GetDefaultNormalized(), 0.0);
  EXPECT_EQ(parameter.ParseNormalized(YString("Only")), 0.0);
  // The single item is already selected, so even the far end of the travel changes nothing.
  EXPECT_FALSE(parameter.SetNormalized(1.0));
}

TEST(EnumParameter, SetupClampsTheIndexAndStoresByName) {
  RecordingOwner owner;
  YEnumParameter parameter;
  parameter.Value.SetItems(kModes, 4);
  // All eight low bits are set beforehand so that the ones setup clears become visible: 0xFF turns
  // into 0xF5, without 0x02 and 0x08.
  parameter.Value.ListFlags = 0xFF;
  parameter.SetupEnumParameter(&owner, YString("Mode"), YString("DetectorMode"), YString(), 9);
  EXPECT_EQ(parameter.Value.Get(), 3);
  EXPECT_EQ(parameter.Value.Default, 9);  // as given; the clamp reads it
  EXPECT_EQ(parameter.GetDefaultNormalized(), 1.0);
  EXPECT_TRUE(parameter.Value.Changed);
  EXPECT_EQ(parameter.Value.ListFlags, 0xF5);
  EXPECT_NE(parameter.Value.ListFlags & YListValue::StoreAsName, 0);
  EXPECT_TRUE(parameter.HasFlags(YParameter::Stepped));
  EXPECT_EQ(owner.parameters.size(), 1u);
}

}  // namespace

namespace {

// A detector mode as a module declares it: item 1 by default, stored by name.
class DetectorMode {
 public:
  // The items go in before setup, because setup clamps the default index against the list and
  // writes the result into index. A new object therefore starts at 1.
  DetectorMode() {
    parameter.Value.SetItems(kModes, 4);
    parameter.SetupEnumParameter(nullptr, YString("Mode"), YString("DetectorMode"), YString(), 1);
  }
  std::int32_t index = 0;
  YEnumParameter parameter{index};
};

TEST(EnumParameterStore, RoundTripsTheItemName) {
  YXMLItem tree;
  DetectorMode saved;
  saved.parameter.Store(Saving(tree), false);
  // The index still equals the default, so nothing is written.
  EXPECT_EQ(tree.GetAttributeCount(), 0);
  saved.index = 3;
  saved.parameter.Store(Saving(tree), false);
  EXPECT_EQ(StoredAttribute(tree, YString("#DetectorMode")), "6:Envelope");
  DetectorMode loaded;
  loaded.parameter.Value.Changed = false;
  loaded.parameter.Store(Loading(tree), false);
  EXPECT_EQ(loaded.index, 3);
  EXPECT_TRUE(loaded.parameter.Value.Changed);
  YXMLItem empty;
  loaded.parameter.Store(Loading(empty), false);
  // A missing attribute restores the default, item 1, rather than keeping the 3 loaded before.
  EXPECT_EQ(loaded.index, 1);
}

TEST(EnumParameterStore, LoadsNamesWithoutCaseAndUnknownNamesAsTheFirstItem) {
  // A name that is present but unknown, even an empty one, selects item 0; this differs from a
  // missing attribute, which gives the default 1.
  for (auto [text, expected] : {std::pair{"rms", 2}, {"Gone", 0}, {"", 0}}) {
    YXMLItem tree;
    tree.SetAttribute(YString("#DetectorMode"), TextValue(YString::Literal(text)));
    DetectorMode loaded;
    loaded.parameter.Store(Loading(tree), false);
    EXPECT_EQ(loaded.index, expected) << text;
  }
}

TEST(EnumParameterStore, LegacyTreesHoldTheNameUnderEnumOrTheIndex) {
  YXMLItem both;
  both.SetAttribute(YString("parameterDetectorModeEnum"), TextValue(YString("RMS")));
  both.SetAttribute(YString("parameterDetectorMode"), Int32Value(3));
  DetectorMode loaded;
  loaded.parameter.Store(LoadingLegacy(both), false);
  // With both attributes present the name wins: RMS is index 2, although the stored index says 3.
  EXPECT_EQ(loaded.index, 2);

  YXMLItem index;
  index.SetAttribute(YString("parameterDetectorMode"), Int32Value(0));
  loaded.parameter.Store(LoadingLegacy(index), false);
  EXPECT_EQ(loaded.index, 0);
  index.SetAttribute(YString("parameterDetectorMode"), Int32Value(40));
  loaded.parameter.Store(LoadingLegacy(index), false);
  // An index beyond the list is clamped to the last item, so 40 becomes 3.
  EXPECT_EQ(loaded.index, 3);
  YXMLItem empty;
  loaded.parameter.Store(LoadingLegacy(empty), false);
  EXPECT_EQ(loaded.index, 1);
}

TEST(EnumParameterStore, WithoutStoreAsNameTheIndexIsStored) {
  YXMLItem tree;
  DetectorMode saved;
  // Cleared after construction, since the setup in the constructor leaves storing by name switched
  // on.
  saved.parameter.Value.ListFlags = 0;
  saved.index = 2;
  saved.parameter.Store(Saving(tree), false);
  EXPECT_EQ(StoredAttribute(tree, YString("#DetectorMode")), "1:2");
  DetectorMode loaded;
  loaded.parameter.Value.ListFlags = 0;
  loaded.parameter.Store(Loading(tree), false);
  EXPECT_EQ(loaded.index, 2);
  tree.SetAttribute(YString("#DetectorMode"), Int32Value(-7));
  loaded.parameter.Store(Loading(tree), false);
  // A negative index is clamped to the first item and is not replaced by the default.
  EXPECT_EQ(loaded.index, 0);
  // A generic store writes the default too.
  YXMLItem generic;
  saved.index = 1;
  saved.parameter.Store(Saving(generic), true);
  EXPECT_EQ(StoredAttribute(generic, YString("#DetectorMode")), "1:1");
}

}  // namespace

}  // namespace enum_parameter_test
