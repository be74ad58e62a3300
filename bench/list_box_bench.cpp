// The list box painting 100 000 items against the same list of 100, both scrolled into the middle
// and painted into one 300 x 300 bitmap (the ratio is about 1 when only the shown rows cost), and
// FindItemByText over 10 000 captioned items against a plain CompareNoCase loop over their texts,
// both scanning the whole list for a text none of them has.
#include <memory>
#include <string>
#include <vector>

#include "bench/Comparison.h"
#include "bench/HeadlessGui.h"
#include "gui/controls/lists/YCaptionListItem.h"
#include "gui/controls/lists/YItemArrayModel.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "platform/windows/HeadlessWindowBackend.h"

namespace {

struct FontStyle : FontStubStyle {
  std::int32_t GetMetric(std::int32_t index) override { return index == 8 ? 18 : 0; }
};

std::unique_ptr<platform::HeadlessWindowBackend> FullHdDesktop() {
  auto backend = std::make_unique<platform::HeadlessWindowBackend>();
  backend->SetWorkArea({0, 0, 1920, 1080});
  return backend;
}

// A 300 x 300 window on a 1920 x 1080 desktop.
struct Gui : HeadlessGui<FontStyle> {
  Gui() : HeadlessGui({300, 300}, FullHdDesktop()) {}
  YListBox* MakeList(std::int32_t count) {
    auto* list = new YListBox(window.get(), YString("List"));
    auto* model = new YItemArrayModel(true);
    for (std::int32_t i = 0; i < count; ++i) {
      auto* item = new YCaptionListItem;
      // Texts of one length, so both lists paint the same glyphs.
      item->GetSharedCaption().SetText(YString::FromLatin1(("Preset " + std::to_string(i % 10)).c_str()));
      model->Append(item);
    }
    list->SetItemSource(model, true);
    list->Place({0, 0}, {300, 300});
    window->LayoutWindow();
    return list;
  }
};

void ListBoxPaint100000Against100(benchmark::State& state) {
  Gui gui;
  if (!gui.loaded) return state.SkipWithError("DejaVu Sans is missing");
  YListBox* huge = gui.MakeList(100000);
  YListBox* small = gui.MakeList(100);
  huge->GetVerticalBar().SetPosition(18 * 50000, false);
  small->GetVerticalBar().SetPosition(18 * 50, false);
  YBitmap target;
  target.SetSize({300, 300});
  YDrawerToYBitmap drawer(&gui.style, huge, &target);
  CompareWithReference(
      state, [&](int) { huge->Paint(drawer); }, [&](int) { small->Paint(drawer); }, 1.0, 4);
}
BENCHMARK(ListBoxPaint100000Against100)->Unit(benchmark::kMicrosecond);

void FindItemByTextAgainstACompareNoCaseLoop(benchmark::State& state) {
  Gui gui;
  YListBox* list = gui.MakeList(10000);
  std::vector<YString> texts;
  for (std::int32_t i = 0; i < list->GetItemCount(); ++i) texts.push_back(list->GetItem(i)->GetText());
  const YString wanted = YString::FromLatin1("PRESET X");
  CompareWithReference(
      state, [&](int) { benchmark::DoNotOptimize(list->FindItemByText(wanted)); },
      [&](int) {
        std::int32_t found = -1;
        for (std::size_t i = 0; i < texts.size(); ++i)
          if (texts[i].CompareNoCase(wanted) == 0) {
            found = std::int32_t(i);
            break;
          }
        benchmark::DoNotOptimize(found);
      },
      1.0, 4);
}
BENCHMARK(FindItemByTextAgainstACompareNoCaseLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
