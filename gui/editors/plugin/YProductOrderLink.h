#pragma once

#include "gui/controls/base/YControl.h"
#include "values/editing/YEditorBindingControls.h"

class YOrderEditor;
struct YControlEventArgs;

// What a multiparameter fills an order control through: its items, its order and its help, and
// the repaint when an item's parameter changes. It also makes every drag of the order a change of
// the control, so the parameter binding applies it. Owned by the order control. GUI thread only.
class YProductOrderLink : public YAttachedObject, public YOrderEditorControl {
 public:
  explicit YProductOrderLink(YOrderEditor& editor);

  void SetCount(std::int32_t count) override;
  void AddItem(const YCaptionRef& caption, YColor colour) override;
  void ReadValue() override;
  void SetHelpText(const YString& text) override;
  void OnLinkedParameterChanged(YParameterRecord&) override;
  void OnOrderChanged(YControlEventArgs&);

 private:
  YOrderEditor& editor;
};
