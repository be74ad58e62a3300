#pragma once

#include "foundation/text/YString.h"

class YControl;

// The drag and drop that runs between controls: its source control (null while none runs) and
// its data text. One per process; GUI thread only. YControl::StartDragDrop and
// YControl::FinishDragDrop run it.
class YControlDrag {
 public:
  static YControlDrag& Get();

  void Begin(YControl* source, const YString& data);
  bool IsRunning() const { return source != nullptr; }
  YControl* GetSource() const { return source; }
  const YString& GetData() const { return data; }
  void Clear();
  // A source that goes away ends its drag.
  void Forget(const YControl* control) {
    if (control == source) Clear();
  }

 private:
  YControl* source = nullptr;
  YString data;
};
