#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YXMLItem;

// Where a style's colour-scheme presets come from: the preset collections installed beside the
// styles. Without an installed source there are no collections.
class YStylePresetSource {
 public:
  virtual ~YStylePresetSource() = default;
  // Copies the settings of the n-th preset (0-based, in enumeration order) of the kind's collection
  // into the tree; raises "Preset hasn't been found." when the collection has fewer.
  virtual void GetPresetSettings(const YString& kind, std::int32_t n, YXMLItem& settings) = 0;

  // The installed source (never null: the neutral one when none is installed).
  static YStylePresetSource& Get();
  // Installs a source and returns the previous one (null for the neutral one); null restores the
  // neutral source. GUI thread only.
  static YStylePresetSource* Install(YStylePresetSource* source);
};
