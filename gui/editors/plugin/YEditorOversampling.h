#pragma once

#include <cstdint>

#include "plugin/parameters/YIntParameter.h"

class YAudioPlugin;

// The product's oversampling level, which its state keeps above the editor layer: the exponent of
// the factor (0 is off, k is 2 to the k times), its largest value the number of levels the
// definition allows. The product's plug-in implements it; the editor's menu and its
// "oversampling" control change the level through it. GUI thread only.
class YEditorOversampling {
 public:
  virtual YIntParameter& GetOversamplingLevel() = 0;

 protected:
  ~YEditorOversampling() = default;
};

// The largest level: the framework's factors end at 2 to it.
inline constexpr std::int32_t kLargestOversamplingLevel = 10;

// The plug-in's level, or null for a plug-in that keeps none.
YIntParameter* FindOversamplingLevel(YAudioPlugin& plugin);
// The plug-in runs at 2 to the level times its rate (a level out of 0 to the largest as the
// nearest one): a new factor sets it up and reports its latency once, through the factor's change
// handler; the factor in force changes nothing. Nothing for a plug-in that keeps no level.
void ApplyOversamplingLevel(YAudioPlugin& plugin);
// Makes the level (within the levels allowed; marked changed even when it is already) and applies it.
void SetOversamplingLevel(YAudioPlugin& plugin, std::int32_t level);
