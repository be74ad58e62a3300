#pragma once

#include <memory>
#include <string>

#include "ControlTestSupport.h"
#include "EntryLog.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"

// Menu rows 20 high (the list box's default row height), DejaVu Sans at 13 pixels and fixed
// colours; the menu bar's side and overlap sizes as set.
struct MenuStyle : TestStyle {
  MenuStyle() {
    YFont::StartFontEngine();
    loaded = LoadDejaVuSans(font, 13);
  }
  ~MenuStyle() override {
    font.Clear();
    YFont::StopFontEngine();
  }
  YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index == 0 ? 0xFFE8E8E8u : index == 1 ? 0xFF40C0FFu : 0xFF202020u;
  }
  std::int32_t GetMetric(std::int32_t index) override {
    switch (index) {
      case 8: return rowHeight;
      case 10: return treeRowHeight;
      case 11: return 9;
      case 15: return barLeft;
      case 16: return barRight;
      case 17: return barOverlap;
      default: return 0;
    }
  }
  YFont font;
  bool loaded = false;
  std::int32_t rowHeight = 20;
  std::int32_t treeRowHeight = 16;
  std::int32_t barLeft = 4;
  std::int32_t barRight = 4;
  std::int32_t barOverlap = 0;
};

// A control test whose desktop paints with a menu style (the test's own subclass when given) and
// that has one window of the size.
template <class Style = MenuStyle, std::int32_t Width = 400, std::int32_t Height = 300>
struct MenuStyleTest : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(menuStyle.loaded);
    desktop->SetDefaultStyle(&menuStyle);
    window = MakeWindow({Width, Height});
  }
  void TearDown() override {
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
  }

  Style menuStyle;
  LogControl* window = nullptr;
};

inline YString Latin(const std::string& text) { return YString::FromLatin1(text.c_str()); }

// Records the posted selections of menu items, as "chose <value>".
struct ChoiceLog : EntryLog {
  void Watch(YMenuItem* item) { item->SelectionEvent.AddHandler(this, &ChoiceLog::Chosen); }
  std::int32_t Chosen(YMenuItemEventArgs& args) {
    entries.push_back("chose " + std::to_string(args.item->GetValue()));
    return 0;
  }
  std::string Text() { return Joined(); }
};
