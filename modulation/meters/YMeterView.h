#pragma once

#include <cstdint>

#include "foundation/graphics/YColor.h"
#include "foundation/text/YString.h"
#include "foundation/threads/RelaxedAccess.h"

// The display side of a meter feed: a channel meter, a meter or a history graph of the meters
// display. The feed writes these settings; what they look like is the display's. The GUI thread
// sets the visibility while the audio thread asks it, so it is accessed relaxed atomic.
class YMeterView {
 public:
  explicit YMeterView(const YString& name) : Name(name) {}
  virtual ~YMeterView() = default;
  YMeterView(const YMeterView&) = delete;
  YMeterView& operator=(const YMeterView&) = delete;

  void SetVisible(bool on) {
    RelaxedStore(visible, on);
    RelaxedStore(shown, on);
  }
  // Whether data sent to the view's source would be seen.
  bool IsShown() const { return RelaxedLoad(shown) && RelaxedLoad(visible); }

  YString Name;
  YColor Colour;
  YColor DefaultColour;
  // The meter stores its colour only when set.
  bool CustomColour = false;
  YString Text1;
  YString Text2;
  bool Option = false;

 private:
  bool visible = true;
  bool shown = true;
};
