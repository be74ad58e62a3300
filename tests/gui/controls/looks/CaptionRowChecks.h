#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/base/YControl.h"
#include "gui/controls/looks/YCaptionDecoration.h"
#include "gui/controls/looks/YCaptionPanel.h"
#include "support/StringPrinting.h"

// Every shown caption row in the tree under the control, the control's own included, shows its
// whole content: the caption text's placeholder and each button at least as wide as they measure,
// none overlapping the next, all inside the row.
inline void ExpectCaptionRowsShowTheirCaptions(const YControl& control) {
  const auto* decoration = static_cast<const YCaptionDecoration*>(control.GetAttachment(YCaptionDecoration::kTag));
  const YCaptionPanel* panel = decoration != nullptr ? decoration->GetPanel() : nullptr;
  if (panel != nullptr && panel->HasFlag(flags::kVisible)) {
    SCOPED_TRACE(Printable(control.GetName()));
    std::vector<const YControl*> row;
    for (const YControl* child : panel->GetChildren())
      if (child->HasFlag(flags::kVisible) && child->GetPlacingLayout() != nullptr) row.push_back(child);
    std::sort(row.begin(), row.end(),
              [](const YControl* a, const YControl* b) { return a->GetPosition().x < b->GetPosition().x; });
    std::int32_t end = 0;
    for (const YControl* item : row) {
      const std::string name = item->GetName().IsEmpty() ? std::string("spacer") : Printable(item->GetName());
      EXPECT_GE(item->GetSize().width, item->GetMinimalSize().width) << name << " is cut";
      EXPECT_GE(item->GetPosition().x, end) << name << " covers the control before it";
      end = item->GetPosition().x + item->GetSize().width;
    }
    EXPECT_LE(end, panel->GetSize().width) << "the row runs past the caption";
  }
  for (const YControl* child : control.GetChildren())
    if (child != panel && child->HasFlag(flags::kVisible)) ExpectCaptionRowsShowTheirCaptions(*child);
}
