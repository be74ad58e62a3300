#pragma once

#include <cstdint>

#include "foundation/graphics/YColor.h"
#include "foundation/text/YString.h"
#include "gui/controls/lists/YListItem.h"
#include "plugin/parameters/YFrequencyParameter.h"

// A named, coloured frequency range of an equalizer view, drawn in rows behind the curve and
// listed by its name. Frequencies are log10 Hz.
class YEqArea : public YStateByteListItem {
 public:
  static constexpr double kMinX = 1.3010299956639813;  // log10 20
  static constexpr double kMaxX = 4.301029995663981;   // log10 20000
  static constexpr double kDefaultX = 2.6434526764861874;  // log10 440

  YEqArea();

  // Both ways: children "Min" and "Max" ("value" written when 1e-10 or more from 440 Hz, absent
  // loads 440 Hz), "Color" (RRGGBBAA; any other text reads as RRGGBB, opaque), "Enabled" (absent:
  // 1), "Row", "Height" and "Name" (absent: kept). All but the frequencies are always written.
  void Store(const YStoreContext& context);

  // The name, with the alignment of list rows.
  YCaptionRef GetCaption(std::uint8_t state) const override;
  std::int32_t MeasureHeight(YListBox& list, std::int32_t width, bool isCurrent) override;
  bool HasTextIdentity() const override { return true; }
  YString GetText() const override { return Name; }

  // Nonzero: drawn.
  std::uint8_t Flags = 1;
  YString Name;
  YLogFrequencyValue Minimum;
  YLogFrequencyValue Maximum;
  YColor Color;
  // The first row it occupies and the number of rows it spans.
  std::int32_t Row = 0;
  std::int32_t Height = 1;
};
