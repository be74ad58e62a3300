#pragma once

#include <cstdint>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "foundation/graphics/YColor.h"
#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"

class YParameterBase;
struct YParameterRecord;

// What the objects that drive parameters (multiparameters) need of the editor controls bound to
// them; the control library implements these. The controls that show a parameter are
// YParameterControl.

// The panel that holds an object's controls.
class YPanelControl {
 public:
  // The panel's content takes its minimal size; with enlarge false it does not grow.
  virtual void GrowContentToMinimalSize(bool enlarge) = 0;

 protected:
  ~YPanelControl() = default;
};

// A selector whose value is an item index.
class YSelectorControl {
 public:
  // Where the selector keeps its index; null while it has none.
  std::int32_t* Index = nullptr;
  // Raised by whoever sets the index.
  bool Changed = false;
  virtual void Refresh() = 0;

 protected:
  ~YSelectorControl() = default;
};

// An editor that orders a list of coloured items, each of which may stand for a parameter.
class YOrderEditorControl : public YTrackedObject {
 public:
  virtual void SetCount(std::int32_t count) = 0;
  virtual void AddItem(const YCaptionRef& caption, YColor colour) = 0;
  // Reads the order from the editor's parameter.
  virtual void ReadValue() = 0;
  // Help mark-up of the control.
  virtual void SetHelpText(const YString& text) = 0;
  // The handler that the linked parameters' posted changes call.
  virtual void OnLinkedParameterChanged(YParameterRecord& record) = 0;

  // One entry per item while the items carry parameters; null for an item without one.
  std::vector<YParameterBase*> LinkedParameters;
};
