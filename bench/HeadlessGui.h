#pragma once

#include <cstdint>
#include <memory>

#include "foundation/graphics/YSize.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"
#include "tests/support/StubStyle.h"

// A stub style whose every font is the one it holds.
struct FontStubStyle : StubStyle {
  YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  YFont font;
};

// A GUI module over the headless window system with one window of the given size, painted in the
// style with DejaVu Sans at 13 (loaded is false when the font is missing).
template <class Style = FontStubStyle>
struct HeadlessGui {
  explicit HeadlessGui(YSize windowSize, std::unique_ptr<platform::HeadlessWindowBackend> backend =
                                             std::make_unique<platform::HeadlessWindowBackend>()) {
    YFont::StartFontEngine();
    loaded = LoadDejaVuSans(style.font, 13);
    YDesktopControl::InstallAsRootControlFactory();
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::move(backend)));
    YDesktopControl::Of(&module)->SetDefaultStyle(&style);
    window = std::make_unique<YControl>(YDesktopControl::Of(&module), YString("W"));
    window->SetSize(windowSize);
  }
  ~HeadlessGui() {
    window.reset();
    YDesktopControl::Of(&module)->SetDefaultStyle(nullptr);
    YWindowsModule::SetRootControlFactory(nullptr);
    style.font.Clear();
    YFont::StopFontEngine();
  }
  HeadlessGui(const HeadlessGui&) = delete;
  HeadlessGui& operator=(const HeadlessGui&) = delete;

  Style style;
  bool loaded = false;
  YWindowsModule module;
  std::unique_ptr<YControl> window;
};
