#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/YUTF8Codec.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/drawing/fonts/FakeFont.h"

// A 7-px font for every unit up to U+00FF and the few others the tests type; '*' is 3 px wide, so
// a masked edit is told apart from one that measures its real text. Line height 12.
class EditTestFont : public FakeFont {
 public:
  static constexpr std::int32_t kAdvance = 7;
  static constexpr std::int32_t kMaskAdvance = 3;
  static constexpr std::int32_t kLineHeight = 12;

  EditTestFont() : FakeFont(kAdvance) {
    YFontFace& face = *GetFace();
    for (char16_t c = 127; c < 256; ++c) Define(face, c, kAdvance);
    for (char16_t c : {u'\u65E5', u'\u672C'}) Define(face, c, kAdvance);
    Define(face, u'*', kMaskAdvance);
  }
};

struct EditTestStyle : TestStyle {
  YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index == 0 ? 0xFFE0E0E0u : 0xFF3060A0u;
  }
  EditTestFont font;
};

// An edit whose text area is a fixed rectangle, and which counts its paints.
class AreaEdit : public YEdit {
 public:
  AreaEdit(YControl* parent, const YString& text, YRect area) : YEdit(parent, YString("Edit"), text, false), area(area) {}
  YRect GetTextRect(const YRect&) const override { return area; }
  void Paint(YDrawer& drawer) override {
    ++paints;
    YEdit::Paint(drawer);
  }
  YRect area;
  std::int32_t paints = 0;
};

// Counts the posted change and enter events of an edit.
struct EditEvents : YTrackedObject {
  std::int32_t Changed(YControlEventArgs&) {
    ++changes;
    return 0;
  }
  std::int32_t Entered(YControlEventArgs&) {
    ++enters;
    return 0;
  }
  std::int32_t changes = 0;
  std::int32_t enters = 0;
};

// Records error boxes instead of showing them.
struct RecordedErrors : YControlDialogService {
  RecordedErrors() { SetControlDialogService(this); }
  ~RecordedErrors() { SetControlDialogService(nullptr); }
  void ShowErrorBox(YControl*, const YString& text) override { texts.push_back(text); }
  std::int32_t AskQuestion(YControl*, const YCaptionRef&) override { return 0; }
  std::vector<YString> texts;
};

inline YString Utf8(const std::string& text) {
  return DecodeUTF8(reinterpret_cast<const std::uint8_t*>(text.data()), std::int64_t(text.size()), true);
}

inline std::string ToUtf8(const YString& text) {
  YBuffer bytes = ConvertToUTF8(text, false);
  std::string out(reinterpret_cast<const char*>(bytes.GetData()), std::size_t(bytes.GetSize()));
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

class EditTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    desktop->SetDefaultStyle(&editStyle);
    window = MakeWindow({400, 300});
  }
  // A single-line edit at (10, 10), its text area 200 x 20 from its top left.
  AreaEdit* MakeEdit(const std::string& text, bool multiLine = false, YRect area = {0, 0, 199, 19}) {
    auto* edit = new AreaEdit(window, Utf8(text), area);
    edit->SetMultiLine(multiLine);
    edit->Place({10, 10}, {area.right + 1, area.bottom + 1});
    window->LayoutWindow();
    edit->Events().Changed.AddHandler(&events, &EditEvents::Changed);
    return edit;
  }
  std::int32_t Deliver(YEdit& edit, YInputEvent event) {
    event.target = &edit;
    return edit.OnEvent(&event);
  }
  static YInputEvent Key(std::int32_t key, std::uint8_t modifiers = 0) {
    return MakeInput(YInputEvent::kKeyDown, 0, 0, modifiers, key);
  }
  static YInputEvent Character(char16_t unit) {
    YInputEvent event = MakeInput(YInputEvent::kCharacter);
    event.key = unit;
    event.character = unit;
    return event;
  }

  EditTestStyle editStyle;
  LogControl* window = nullptr;
  EditEvents events;
};
