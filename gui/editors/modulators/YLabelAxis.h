#pragma once

#include "analyzer/axes/YGraphAxis.h"
#include "foundation/text/YCaption.h"

// An axis of labels placed one by one. Callers hold the axis lock while they change it.
class YLabelAxis : public YGraphAxis {
 public:
  void ClearLabels() { ClearMarks(); }
  // Level 0 marks are the major ones; an empty text makes a mark without a label.
  void AddLabel(double position, const YString& text, std::int8_t level = 0) {
    AddMark(position, text.IsEmpty() ? YCaptionRef() : YCaptionRef(text, YCaption::kSingleLineCentred), level);
  }
};
