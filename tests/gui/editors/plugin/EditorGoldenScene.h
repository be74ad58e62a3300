#pragma once

#include <cstdint>

#include "EditorTestSupport.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"

// A small product editor for pictures and input: a background of two bands and a stripe at 400 x
// 240 definition pixels (200 x 120 at the zoom), and one control that paints itself and counts the
// pointer events that reach it.
class CountingControl final : public YControl {
 public:
  explicit CountingControl(YControl* parent) : YControl(parent, YString("Pad")) {}

  void Paint(YDrawer& drawer) override {
    const YSize size = GetSize();
    drawer.FillRectangle({0, 0, size.width - 1, size.height - 1}, pressed ? 0xFF20C040u : 0xFFE0A020u, kPaintCopy);
  }
  std::int32_t OnEvent(YInputEvent* event) override {
    if (event->type == YInputEvent::kLeftDown) {
      ++presses;
      pressed = true;
      pressedAt = {event->x, event->y};
      SetCapture();
      Invalidate();
      return 1;
    }
    if (event->type == YInputEvent::kMouseMove && pressed) {
      lastDrag = {event->x, event->y};
      ++drags;
    }
    if (event->type == YInputEvent::kLeftUp && pressed) {
      ++releases;
      pressed = false;
      Invalidate();
      return 1;
    }
    return YControl::OnEvent(event);
  }

  std::int32_t presses = 0;
  std::int32_t drags = 0;
  std::int32_t releases = 0;
  YPoint pressedAt;
  YPoint lastDrag;
  bool pressed = false;
  double scale[2] = {1.0, 1.0};
};

// The product editor that counts its paints.
class SceneEditor final : public YPluginGUIEditor {
 public:
  using YPluginGUIEditor::YPluginGUIEditor;
  void Paint(YDrawer& drawer) override {
    ++paints;
    YPluginGUIEditor::Paint(drawer);
  }
  std::int32_t paints = 0;
  CountingControl* pad = nullptr;
};

// The scene's background, in memory order blue, green, red, alpha.
inline void WriteSceneBackground(const std::filesystem::path& path) {
  constexpr std::int32_t width = 400, height = 240;
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint32_t color = y < height / 2 ? 0xFF283C64u : 0xFF142814u;
      if (x >= 300 && x < 340) color = 0xFFC8C8C8u;
      pixels[std::size_t(y) * width + x] = color;
    }
  GoldenImages::WritePNG(path, width, height, pixels.data());
}

// Builds the scene into an editor made by the plug-in's editor creation.
inline SceneEditor* BuildScene(SceneEditor* editor, const std::filesystem::path& backgroundFile) {
  editor->ApplyBuildZoom();
  auto* image = new YImageRepository::Image;
  image->LoadFromFile(YString::FromLatin1(backgroundFile.c_str()), YImageAdjustment(), false);
  editor->GetBackground().InsertImage(0, image, true);
  editor->pad = new CountingControl(editor);
  editor->AddPlacement(editor->pad, editor->pad->scale, {40, 40, 159, 119});
  editor->ApplyInitialSize();
  return editor;
}
