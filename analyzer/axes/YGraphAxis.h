#pragma once

#include <cstdint>

#include "analyzer/axes/YAxisLayout.h"
#include "analyzer/axes/YAxisLayoutOptions.h"
#include "analyzer/axes/YAxisMark.h"
#include "analyzer/axes/YAxisRect.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/text/YString.h"
#include "foundation/threads/YCriticalSection.h"

class YCaptionMeasurer;

// The marks along one axis of a graph, filled once by one of the generation rules (ascending
// positions), and the layout that decides at paint time which marks get a label and which become
// grid lines. Every rule replaces all marks; a step below 1 or an empty range leaves the axis
// empty. The lock guards the marks; rebuilds and layouts hold it throughout.
class YGraphAxis {
 public:
  static constexpr std::int32_t kHorizontal = 1;
  // SetTime's end value for "the end of the range".
  static constexpr double kNoEnd = 1.7e308;

  YGraphAxis() = default;
  YGraphAxis(const YGraphAxis&) = delete;
  YGraphAxis& operator=(const YGraphAxis&) = delete;
  virtual ~YGraphAxis() = default;

  // Every value from `from` to `to` by the finest step of SubdivideStep(step), labelled "40%".
  void SetPercent(std::int32_t from, std::int32_t to, std::int32_t step);
  // As SetPercent, labelled with the plain integer.
  void SetLinear(std::int32_t from, std::int32_t to, std::int32_t step);
  // As SetLinear without the mark of `to`, then an unlabelled mark at the end.
  void SetSteps(std::int32_t from, std::int32_t to, std::int32_t step);
  // Whole values from round(min) to round(max), labelled "-20 dB"; a range across 0 starts on a
  // multiple of the step so that 0 gets a mark. Positions use the unrounded ends.
  void SetLinearWithUnit(double min, double max, std::int32_t step, const YString& unit);
  // Seconds from min to max: whole milliseconds by the subdivided step when all three are whole
  // milliseconds (up to end, or max with kNoEnd), else min, min + step, … at level 0.
  void SetTime(double min, double max, double step, double end);

  // Lays the axis out on rect, horizontally (kHorizontal: left to right) or vertically (bottom
  // up), zoomed to viewStart … viewEnd of the whole axis: appends labels to layout.labels and
  // replaces its lines. Labels are measured with the measurer (size 0 without one or when
  // options.measure is off), in the font fontIndex unless it is -1. False for an axis without
  // marks or an empty view; otherwise whether the view spans at least 0.2 or more than three
  // marks are visible.
  virtual bool Layout(YCaptionMeasurer* measurer, const YAxisRect& rect, std::int32_t orientation,
                      YAxisLayout& layout, const YAxisLayoutOptions& options, double viewStart, double viewEnd,
                      std::int32_t fontIndex);

  std::int32_t GetCount() const { return marks.GetCount(); }
  const YAxisMark& GetMark(std::int32_t index) const { return *marks[index]; }
  YCriticalSection& GetLock() { return lock; }

 protected:
  // Drops every mark.
  void ClearMarks();
  void AddMark(double position, const YCaptionRef& caption, std::int8_t level);

 private:
  // The marks of SetPercent, SetLinear and SetSteps: labels v followed by suffix.
  void SetIntegers(std::int32_t from, std::int32_t to, std::int32_t step, const YString& suffix, bool withEnd);

  YCriticalSection lock;
  YOwnedPointerArray<YAxisMark> marks;
};
