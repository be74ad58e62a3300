#include <gtest/gtest.h>

#include "DisplayFixtures.h"
#include "gui/controls/display/YValueLine.h"

namespace {

struct Counter : YTrackedObject {
  void OnChange(YValueMarkerChange&) {}
};

// Lines that were bound, coloured, dragged and listed come out of the construction as four new,
// independent lines; the owner no longer lists them.
TEST(ValueLines, ConstructionMakesFourIndependentNewLines) {
  YValueLines lines;
  FakeElementOwner owner;
  double values[kValueLineCount] = {0.1, 0.2, 0.3, 0.4};
  Counter counter;
  for (std::int32_t i = 0; i < kValueLineCount; ++i) {
    YValueLine& line = lines[static_cast<std::size_t>(i)];
    line.Value = &values[i];
    line.StyleColorIndex = 5;
    line.OwnColor = 0xFF00FF00u;
    line.DragPointer = 1;
    line.Changed.AddHandler(&counter, &Counter::OnChange);
    owner.Add(line);
  }
  ConstructValueLines(lines);
  EXPECT_TRUE(owner.elements.empty());
  for (YValueLine& line : lines) {
    EXPECT_EQ(line.Value, nullptr);
    EXPECT_EQ(line.Owner, nullptr);
    EXPECT_EQ(line.StyleColorIndex, 1);
    EXPECT_EQ(line.OwnColor, 0x00FFFFFFu);
    EXPECT_FLOAT_EQ(line.Opacity, 0.9f);
    EXPECT_EQ(line.Flags, YDisplayElement::kDefaultFlags);
    EXPECT_FALSE(line.IsDragging());
    EXPECT_TRUE(line.ShowDragHint);
    EXPECT_TRUE(line.LabelRect.IsEmpty());
    EXPECT_FALSE(line.IsVertical());
    EXPECT_EQ(line.Changed.GetHandlerCount(), 0);
  }
  // Each line's event is its own.
  lines[0].Changed.AddHandler(&counter, &Counter::OnChange);
  EXPECT_EQ(lines[0].Changed.GetHandlerCount(), 1);
  EXPECT_EQ(lines[1].Changed.GetHandlerCount(), 0);
}

}  // namespace
