#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"

class YControl;
class YWindowsModule;

// Where a control stands in the tree: its parent and children, its module, its name and order
// among its siblings, and the controls it is tied to (client, linked, label, owner and owned
// windows). The control changes these links; the rest of the editor reads them.
class YControlTreeLinks {
 public:
  YControl* GetParent() const { return parent; }
  const std::vector<YControl*>& GetChildren() const { return children; }
  YWindowsModule* GetModule() const { return module; }
  YControl* GetClientControl() const { return clientControl; }
  std::int32_t GetOrderKey() const { return orderKey; }
  void SetOrderKey(std::int32_t key) { orderKey = key; }
  const YString& GetName() const { return name; }
  void SetName(const YString& text) { name = text; }
  void SetLinkedControl(YControl* control) { linkedControl = control; }
  YControl* GetLinkedControl() const { return linkedControl; }
  // The label shown in front of the control; null for none.
  YControl* GetLabelControl() const { return labelControl; }
  std::vector<YControl*>& OwnedWindows() { return ownedWindows; }
  YControl* GetOwnerWindow() const { return ownerWindow; }

 private:
  friend class YControl;
  std::int32_t orderKey = 0;
  YString name;
  YWindowsModule* module = nullptr;
  std::vector<YControl*> children;
  YControl* clientControl = nullptr;
  YControl* linkedControl = nullptr;
  YControl* labelControl = nullptr;
  YControl* ownerWindow = nullptr;
  std::vector<YControl*> ownedWindows;
  // Last: the mouse's route reads it with the geometry that follows.
  YControl* parent = nullptr;
};
