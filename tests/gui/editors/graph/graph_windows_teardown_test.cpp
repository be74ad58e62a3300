#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "foundation/threads/YLocker.h"
#include "gui/editors/graph/EnvelopeViewFixture.h"
#include "gui/editors/graph/YEnvelopeEditorWindow.h"
#include "gui/editors/graph/YSampleLevelAnalyzer.h"
#include "gui/windows/YWindows.h"
#include "tests/gui/controls/WindowTeardownProbe.h"

// The envelope editor window and the level analyzer go cleanly, shown or hidden: their handlers
// both ways with them, nothing posted for them runs, no top-level window stays listed, and the
// envelope they edited fires its changes to no one of theirs.
namespace graph_windows_teardown_test {
namespace {

using GraphWindowsTeardown = EnvelopeViewTest;

TEST_F(GraphWindowsTeardown, EachWindowGoesWithItsHandlersShownOrHidden) {
  struct Row {
    const char* name;
    std::function<YControl*(YControl* opener)> make;
  };
  const Row rows[] = {
      {"envelope editor",
       [this](YControl* opener) -> YControl* {
         return new YEnvelopeEditorWindow(opener, YString::Literal("ShapeEditor"), YString::Literal("Shape"),
                                          Envelope());
       }},
      {"level analyzer", [this](YControl* opener) -> YControl* { return new YSampleLevelAnalyzer(opener, *view); }},
  };
  for (const Row& row : rows) {
    for (const bool shown : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (shown ? " shown" : " hidden"));
      const std::size_t listed = YWindows::Get()->GetTopLevelWindows().size();
      YControl* made = row.make(window);
      EXPECT_TRUE(YWindows::Get()->IsTopLevelWindow(made));
      EXPECT_EQ(YWindows::Get()->GetTopLevelWindows().size(), listed + 1);
      made->LayoutWindow();
      made->ShowWindow();
      if (!shown) made->HideWindow();
      EXPECT_EQ(made->IsVisibleInTree(), shown);
      WindowTeardownProbe probe;
      probe.Wire(*made);
      delete made;
      EXPECT_EQ(YWindows::Get()->GetTopLevelWindows().size(), listed);
      probe.ExpectNothingLeft();
      // The envelope outlives the window: its change reaches no handler of the window's.
      const std::int32_t told = changes.count;
      {
        YLocker locker(&lock);
        Envelope().AddPoint(0.5, 0.5);
      }
      view->NotifyChanged();
      EXPECT_EQ(changes.count, told + 1);
    }
  }
}

}  // namespace
}  // namespace graph_windows_teardown_test
