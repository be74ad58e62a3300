#pragma once

#include <cstdint>

#include "foundation/graphics/YColor.h"
#include "modulation/meters/YMeterBase.h"

// A meter with an appearance: fill, line and marker settings of its graph, and a colour and an
// alpha that it stores.
class YMeter : public YMeterBase {
 public:
  using YMeterBase::YMeterBase;

  // Clears the source's history when its lock is free at once (a busy feeder keeps it).
  void ResetSource() override;
  // From the host's ResetAll, which holds the host's lock: a source guarded by that same lock is
  // cleared at once.
  void Reset() override;
  // "Visible", "Alpha" and, with HasColor, "Color"; each only when it differs from its default.
  void Store(const YStoreContext& context) override;
  // Sets the source's history length to n.
  virtual void Update(std::int32_t length);

  float FillAlpha = 0.5f;
  float LineAlpha = 1.0f;
  std::int32_t LineWidth = 1;
  // 0: no point markers.
  std::int32_t MarkerSize = 0;
  YColor Color;
  YColor DefaultColor;
  bool HasColor = true;
  float Alpha = 0.5f;
  float DefaultAlpha = 0.5f;
};
