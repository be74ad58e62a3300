#include <new>

#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YLabel.h"
#include "gui/controls/standard/YValueEditor.h"
#include "support/FailingNew.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "values/YDoubleValue.h"

// The text controls' release: a caption shared with another control outlives the one that goes,
// and a check box whose construction fails part-way gives back everything it made (LeakSanitizer
// reports what it did not).
namespace {

class TextControlRelease : public ControlTest {};

TEST_F(TextControlRelease, ASharedCaptionLivesUntilItsLastControlGoes) {
  LogControl* window = MakeWindow({120, 60}, false);
  const YCaptionRef shared(YString("Threshold"), 0);
  const std::int32_t alone = shared.GetReferenceCount();
  auto* first = new YLabel(window, YString("First"), shared);
  auto* second = new YCheckBox(window, YString("Second"), shared, YBoolRef::Value(1));
  const std::int32_t withBoth = shared.GetReferenceCount();
  delete first;
  EXPECT_LT(shared.GetReferenceCount(), withBoth);
  EXPECT_EQ(YCaption::GetText(*second->GetCaptionRef()), YString("Threshold"));
  delete second;
  EXPECT_EQ(shared.GetReferenceCount(), alone);
}

TEST_F(TextControlRelease, ACheckBoxThatFailsToBeBuiltLeavesNothingBehind) {
  LogControl* window = MakeWindow({120, 60}, false);
  const YCaptionRef shared(YString("Bypass"), 0);
  const std::int32_t alone = shared.GetReferenceCount();
  std::int8_t linked = 1;
  bool built = false;
  for (int failAt = 0; failAt < 500 && !built; ++failAt) {
    YCheckBox* box = nullptr;
    try {
      FailingAllocation failing(failAt);
      box = new YCheckBox(window, YString("Box"), shared, YBoolRef::Shared(&linked));
    } catch (const std::bad_alloc&) {
      EXPECT_EQ(shared.GetReferenceCount(), alone) << failAt;
      EXPECT_TRUE(window->GetChildren().empty()) << failAt;
      continue;
    }
    built = true;
    EXPECT_TRUE(box->IsSwitchedOn());
    delete box;
  }
  EXPECT_TRUE(built);
  EXPECT_EQ(shared.GetReferenceCount(), alone);
  EXPECT_EQ(linked, 1);
}

// A value that counts its end.
struct CountedValue : YDoubleValue {
  explicit CountedValue(std::int32_t& ended) : ended(ended) {}
  ~CountedValue() override { ++ended; }
  std::int32_t& ended;
};

// The values handed to a value editor are its own even when it fails to be built: each failure
// gives them back once; a built editor gives them back when it goes.
TEST_F(TextControlRelease, AValueEditorThatFailsToBeBuiltGivesBackTheValuesItWasHanded) {
  LogControl* window = MakeWindow({120, 60}, false);
  bool built = false;
  for (int failAt = 0; failAt < 500 && !built; ++failAt) {
    std::int32_t ended = 0;
    auto* value = new CountedValue(ended);
    auto* maximum = new CountedValue(ended);
    value->SetNormalized(0.25);
    YValueEditor* editor = nullptr;
    try {
      FailingAllocation failing(failAt);
      editor = new YValueEditor(window, YString("Editor"), value, true, maximum, true);
    } catch (const std::bad_alloc&) {
      EXPECT_TRUE(window->GetChildren().empty()) << failAt;
      if (failAt == 0) {
        // The editor's own block: no constructor ran, the values are still the caller's.
        EXPECT_EQ(ended, 0);
        delete value;
        delete maximum;
        continue;
      }
      EXPECT_EQ(ended, 2) << failAt;
      continue;
    }
    built = true;
    EXPECT_GT(failAt, 1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(editor->GetValue(), value);
    delete editor;
    EXPECT_EQ(ended, 2);
  }
  EXPECT_TRUE(built);
}

}  // namespace
