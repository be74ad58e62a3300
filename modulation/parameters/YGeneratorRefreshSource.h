#pragma once

#include "foundation/events/YEvent.h"
#include "plugin/parameters/YParameterBase.h"

// A generator parameter's way to its group's refresh event (YSignalGenerator::RefreshEvents):
// every change the parameter posts passes on there. The parameter itself is the object of that
// handler, so the refresh event lists no observer per parameter, and a set of a few hundred
// parameters is made and freed without walking such a list for each.
class YGeneratorRefreshSource {
 public:
  void ForwardToRefresh(YParameterRecord& record) {
    if (RefreshEvent != nullptr) RefreshEvent->Forward(record);
  }

  // The generator's, which outlives the parameter as the settings it is bound to do.
  YEventOf<YParameterRecord>* RefreshEvent = nullptr;
};
