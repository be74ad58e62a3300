#pragma once

#include "product/pellary/YFilterCascadeList.h"

// What a band filter does to the sound, without its dynamics: the cascade shared by the channels,
// or one per channel when they are not linked, and which channels it acts on. The shape graph keeps
// copies of just this part of the module's filters.
struct YEqBandCascades {
  bool Unlinked = false;
  YFilterCascadeList Cascades;
  bool ChannelEnabled[2] = {false, false};
};
