#pragma once

#include <memory>

class YControl;
class YPresetManager;

// The presets window of a manager, as the manager sees it: the window itself lies above this
// folder and installs its maker. The manager owns the window it holds.
class YPresetsWindowLink {
 public:
  virtual ~YPresetsWindowLink() = default;
  // Shown with a size, so that a press of the Presets button closes it.
  virtual bool IsOpenOnScreen() const { return false; }
  // Hidden at once when the manager lets it go; it is deleted from the GUI queue, since the
  // window's own handler may be running.
  virtual void Retire() {}
  // The manager read its collection anew: every item the window pointed to is gone.
  virtual void CollectionReloaded() {}
};

// Makes a presets window for a manager, opened by the control that asked.
class YPresetsWindowMaker {
 public:
  virtual std::unique_ptr<YPresetsWindowLink> Open(YPresetManager& manager, YControl* parent) = 0;

 protected:
  ~YPresetsWindowMaker() = default;
};

// Null while no window exists to open (then the Presets button opens nothing).
YPresetsWindowMaker* GetPresetsWindowMaker();
void SetPresetsWindowMaker(YPresetsWindowMaker* maker);
