#include <cstdint>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "foundation/system/YException.h"
#include "foundation/text/YCharacterFilter.h"
#include "gui/controls/dialogs/YEditorDialog.h"
#include "gui/controls/dialogs/YMessageBox.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"
#include "tests/gui/controls/standard/TextStyle.h"

// A dialog whose building fails part way: every call of its style and its input filter is in turn
// made to throw, and each time the exception reaches the caller and nothing of the partial dialog
// stays behind (ASan sees the leaks and the stale pointers).
namespace {

using namespace dialog_test;

// The calls counted so far and the one that throws (0: none).
struct FailurePoint {
  void Count() {
    if (++calls == failAt) throw YException(YString::Literal("The check failed."));
  }
  std::int32_t calls = 0;
  std::int32_t failAt = 0;
};
FailurePoint point;

// Any text, asked through the failure point.
struct FailingFilter : YCharacterFilter {
  bool Accept(const char16_t*) const override {
    point.Count();
    return true;
  }
  std::uint8_t GetKeyGroups() const override {
    point.Count();
    return YAnyTextFilter.GetKeyGroups();
  }
};
const FailingFilter failingFilter;

struct FailingStyle : TextStyle {
  YFont* GetFont(std::int32_t index, const YDrawOwner* owner, std::uint8_t state) override {
    Count();
    return TextStyle::GetFont(index, owner, state);
  }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner* owner, std::uint8_t state) override {
    Count();
    return TextStyle::GetColor(index, owner, state);
  }
  std::int32_t GetMetric(std::int32_t index) override {
    Count();
    return TextStyle::GetMetric(index);
  }
  static void Count() { point.Count(); }
};

using DialogBuildFailure = StyledDialogTest<FailingStyle>;

TEST_F(DialogBuildFailure, AFailureAtAnyPointDestroysThePartialDialogAndPropagates) {
  const struct {
    const char* name;
    std::function<std::unique_ptr<YControl>(YControl*)> build;
  } dialogs[] = {
      {"message box",
       [](YControl* parent) {
         return std::make_unique<YMessageBox>(parent, Latin("Error"), YCaptionRef("The file is damaged.", YCaption::kSingleLineCentred),
                                              YCaptionRef(), 2, 0);
       }},
      {"text entry",
       [](YControl* parent) {
         return std::make_unique<YEditorDialog>(parent, Latin("EditDialog"), Latin("Name"), Latin("Band 1"), true,
                                                &failingFilter, true, YEditorDialog::kTextEntry, false);
       }},
      {"multi-line",
       [](YControl* parent) {
         return std::make_unique<YEditorDialog>(parent, Latin("EditDialogMultiLine"), Latin("Comment"),
                                                Latin("Tame the snare"), true, &failingFilter, false,
                                                YEditorDialog::kMultiLine, false);
       }},
  };
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.name);
    const std::size_t windows = YWindows::Get()->GetTopLevelWindows().size();
    const std::size_t children = desktop->GetChildren().size();
    std::int32_t failures = 0;
    for (std::int32_t failAt = 1; failAt < 100000; ++failAt) {
      point.calls = 0;
      point.failAt = failAt;
      std::unique_ptr<YControl> built;
      try {
        built = dialog.build(desktop);
      } catch (const YException& failure) {
        EXPECT_EQ(Printable(failure.GetMessage()), "The check failed.");
        ++failures;
        EXPECT_EQ(YWindows::Get()->GetTopLevelWindows().size(), windows) << "failing at call " << failAt;
        EXPECT_EQ(desktop->GetChildren().size(), children) << "failing at call " << failAt;
        continue;
      }
      point.failAt = 0;
      // Every call was tried once the dialog built without reaching the failing one.
      if (point.calls < failAt) break;
    }
    point.failAt = 0;
    EXPECT_GT(failures, 0) << "building asks neither the style nor the filter";
  }
}

}  // namespace
