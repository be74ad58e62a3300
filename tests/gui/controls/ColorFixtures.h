#pragma once

#include <cstdint>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "gui/controls/base/YControlEvents.h"

// Counts the change events of the colour and vector controls and keeps their senders.
struct ChangeSenders : YTrackedObject {
  std::int32_t Changed(YControlEventArgs& args) {
    senders.push_back(args.control);
    return 0;
  }
  std::int32_t Count() const { return std::int32_t(senders.size()); }
  void Watch(YControlEvent& event) { event.AddHandler(this, &ChangeSenders::Changed); }

  std::vector<YControl*> senders;
};
