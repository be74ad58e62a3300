#pragma once

#include <cstdint>

#include "gui/controls/standard/YPanel.h"

struct YCaptionLook;

// The text placeholder of a caption row ("Dummy"): as wide as the caption text, it marks where
// the caption painter writes the text.
class YCaptionPlaceholder : public YPanel {
 public:
  YCaptionPlaceholder(YControl* panel, YControl* captioned);

  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  // Measures itself first, so a changed caption text resizes it at every placement.
  void UpdatePlacement() override;

 private:
  YControl* captioned;
};

// The overlay panel over a captioned control's caption strip ("CaptionPanel"): the placeholder,
// then the caption buttons. A double click on it acts on the captioned control (its parent). The
// caption look is looked up afresh at each use, so a new definition never leaves it pointing into
// records that are gone.
class YCaptionPanel : public YPanel {
 public:
  explicit YCaptionPanel(YControl* captioned);

  YControl& GetCaptioned() const { return *GetParent(); }
  YCaptionPlaceholder& GetPlaceholder() const { return *placeholder; }

  void AdjustMinimalSize(YSize& size) override;
  std::int32_t OnEvent(YInputEvent* event) override;

  // Handlers, each acting on the captioned control.
  std::int32_t OnCaptionDoubleClick(YControlEventArgs& args);
  std::int32_t OnCaptionRightClick(YControlEventArgs& args);
  std::int32_t OnCollapseClick(YControlEventArgs& args);
  std::int32_t OnMinimizeClick(YControlEventArgs& args);
  std::int32_t OnMaximizeClick(YControlEventArgs& args);
  std::int32_t OnCloseClick(YControlEventArgs& args);
  // A description's button: its switched state is already the description's; the description's
  // event fires.
  std::int32_t OnAttachedClick(YControlEventArgs& args);

  // The caption look of the captioned control at its window's style, null without one.
  static YCaptionLook* FindCaptionLook(const YControl& captioned);

 private:
  YCaptionPlaceholder* placeholder;
};
