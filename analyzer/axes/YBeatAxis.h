#pragma once

#include "analyzer/axes/YGraphAxis.h"

// Four bars of four beats: the bar numbers as major marks at the bar starts, "2.3" and the like
// on the beats, and an unlabelled major mark at the end.
class YBeatAxis : public YGraphAxis {
 public:
  YBeatAxis();
};
