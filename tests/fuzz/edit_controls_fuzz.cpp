// Edits and combo-edits read descriptions ("edit", "multilineedit", "comboedit" with its items)
// and take text from the clipboard, which any other program fills. The first byte picks the case:
// 0 an edit description, 1 a combo-edit description, 2 the rest as clipboard UTF-8 pasted into
// an edit whose settings the second byte picks (repeated to 1 MiB when its top bit is set), 3 the
// rest as UTF-16 units (lone surrogates and control units included) set as text, then edited by
// keys the same units name. Every path either succeeds or raises a YException, and afterwards the
// caret is inside the text, the rows lie inside the text and the text keeps its maximum length.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzHeadlessGUI.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/YCharacterFilter.h"
#include "gui/controls/standard/YComboEdit.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/StubStyle.h"

namespace {

// 7 px per printable ASCII unit, nothing for the rest; no font file to read.
class FuzzFont : public YFont {
 public:
  FuzzFont() {
    auto* face = new YFontFace();
    face->Ascent = 9;
    face->Descent = 3;
    face->LineHeight = 12;
    for (char16_t c = 32; c < 127; ++c) face->DefineGlyph(c).AdvanceX = 7 * 64;
    SetFace(face);
  }
};

struct FontStyle : StubStyle {
  YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  FuzzFont font;
};

struct Fixture {
  Fixture() {
    desktop = StartHeadlessGUI(module, &style);
    backend = static_cast<platform::HeadlessWindowBackend*>(&YWindows::Get()->GetWindowSystem()->GetBackend());
  }
  FontStyle style;
  std::unique_ptr<YWindowsModule> module;
  YDesktopControl* desktop = nullptr;
  platform::HeadlessWindowBackend* backend = nullptr;
};

void CheckEdit(const YEdit& edit, std::int32_t limit) {
  const std::int32_t length = edit.GetText().GetLength();
  FuzzCheck(edit.GetCaretPosition() >= 0 && edit.GetCaretPosition() <= length);
  FuzzCheck(length <= std::max(limit, edit.GetMaxLength()));
  for (const YEdit::Line& line : edit.GetLines())
    FuzzCheck(line.start >= 0 && line.length >= 0 && line.start + line.length <= length);
  std::int32_t first, last;
  if (edit.GetSelectionRange(first, last)) FuzzCheck(first >= 0 && last < length && first <= last);
}

void Exercise(YControl& window, YEdit& edit) {
  Guarded([&] { window.LayoutWindow(); });
  YBitmap back(YSize{200, 120});
  YDrawerToYBitmap drawer(window.GetStyle(), nullptr, &back);
  edit.Paint(drawer);
  edit.HitTest(5, 5);
  edit.GetCaretLine();
}

const YCharacterFilter* FilterOf(std::uint8_t bits) {
  switch (bits & 3) {
    case 1: return &YIntegerFilter;
    case 2: return &YNumberFilter;
    case 3: return &YLetterDigitFilter;
    default: return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  if (size < 2) return 0;
  const std::uint8_t kind = data[0] % 4;
  auto window = std::make_unique<YControl>(fixture.desktop, YString::Literal("Window"));
  window->SetSize({200, 120});
  if (kind <= 1) {
    YXMLItem description;
    YMemoryStream stream;
    stream.Attach(data + 1, static_cast<std::int64_t>(size - 1));
    try {
      description.ReadXML(stream);
    } catch (const YException&) {
      return 0;
    }
    YEdit* edit = kind == 0 ? new YEdit(window.get(), YString::Literal("Edit"), YString(), true)
                            : new YComboEdit(window.get(), YString::Literal("Combo"), YString());
    edit->Place({0, 0}, {200, 40});
    Guarded([&] { edit->ReadDefinition(description); });
    Exercise(*window, *edit);
    CheckEdit(*edit, edit->GetText().GetLength());
    if (auto* combo = dynamic_cast<YComboEdit*>(edit)) {
      Guarded([&] { combo->OpenDropDown(); });
      combo->GetDropDown().SetSelectedRow(0, false);
      combo->GetDropDown().ActivateSelectedItem();
      GlobalEventQueue().ExecuteAll();
      CheckEdit(*edit, edit->GetText().GetLength());
    }
    return 0;
  }
  const std::uint8_t settings = data[1];
  auto* edit = new YEdit(window.get(), YString::Literal("Edit"), YString::Literal("start"), false);
  edit->SetMultiLine((settings & 0x04) != 0);
  edit->SetWrapLines((settings & 0x08) != 0);
  edit->SetInputFilter(FilterOf(settings >> 4));
  if ((settings & 0x40) != 0) edit->SetMaxLength(settings & 0x3F);
  if ((settings & 0x01) != 0) edit->SetMaskCharacter(u'*');
  edit->Place({0, 0}, {200, 100});
  Exercise(*window, *edit);
  const std::int32_t limit = edit->GetText().GetLength();
  if (kind == 2) {
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    if ((settings & 0x80) != 0 && !text.empty()) {
      std::string large;
      while (large.size() < (std::size_t(1) << 20)) large += text;
      text = std::move(large);
    }
    fixture.backend->GetClipboard() = {};
    fixture.backend->GetClipboard().utf8 = text;
    edit->SetCaretPosition(settings);
    edit->PasteFromClipboard();
  } else {
    const std::size_t count = (size - 2) / 2;
    YString units;
    for (std::size_t i = 0; i < count; ++i) {
      char16_t unit;
      std::memcpy(&unit, data + 2 + i * 2, 2);
      units.Append(unit);
    }
    edit->SetText(units);
    // The same units as keys and characters, a few hundred at most.
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 300); ++i) {
      YInputEvent event;
      event.target = edit;
      event.type = (units[std::int32_t(i)] & 1) != 0 ? YInputEvent::kKeyDown : YInputEvent::kCharacter;
      event.key = units[std::int32_t(i)] & 0x7F;
      event.character = units[std::int32_t(i)];
      event.modifiers = std::uint8_t((units[std::int32_t(i)] >> 8) & 0x50);
      // No clipboard reads or context menus: the clipboard case above covers pasting.
      if (event.key == 86 || event.key == 67) continue;
      edit->OnEvent(&event);
    }
  }
  GlobalEventQueue().ExecuteAll();
  Exercise(*window, *edit);
  CheckEdit(*edit, std::max(limit, std::int32_t(size)));
  return 0;
}
