// The multi-line edit's rows: RebuildLines with wrapping over 64 KiB of words against the same
// over 16 KiB (the ratio is about 4 when the rows cost linear time), and one typed character at
// the end of a 64 KiB text (the row rebuild included) against the 16.7 ms of one 60 Hz frame (the
// ratio below 1 when a keystroke fits a frame).
#include <chrono>
#include <memory>
#include <string>

#include "bench/Comparison.h"
#include "bench/HeadlessGui.h"
#include "foundation/events/YEventQueue.h"
#include "gui/controls/standard/YEdit.h"

namespace {

constexpr double kFrameNs = 1e9 / 60.0;

// A 400 x 300 window.
struct Gui : HeadlessGui<> {
  Gui() : HeadlessGui({400, 300}) {}
  // Words of 3 to 9 letters with a line feed now and then, to the length in units.
  static YString Words(std::int32_t length) {
    std::string text;
    for (std::uint32_t i = 0; std::int32_t(text.size()) < length; ++i) {
      text.append(3 + (i * 7) % 7, char('a' + i % 26));
      text += i % 40 == 39 ? '\n' : ' ';
    }
    text.resize(std::size_t(length));
    return YString::FromLatin1(text.c_str());
  }
  YEdit* MakeEdit(std::int32_t length) {
    auto* edit = new YEdit(window.get(), YString("Edit"), YString(), false);
    edit->SetMultiLine(true);
    edit->Place({0, 0}, {400, 300});
    window->LayoutWindow();
    edit->SetText(Words(length));
    return edit;
  }
};

void EditRebuildLinesWrapped64KiBAgainst16KiB(benchmark::State& state) {
  Gui gui;
  if (!gui.loaded) return state.SkipWithError("DejaVu Sans is missing");
  YEdit* large = gui.MakeEdit(64 * 1024);
  YEdit* small = gui.MakeEdit(16 * 1024);
  CompareWithReference(state, [&](int) { large->RebuildLines(); }, [&](int) { small->RebuildLines(); }, 1.0, 4);
  state.counters["rows_64KiB"] = double(large->GetLines().size());
  state.counters["rows_16KiB"] = double(small->GetLines().size());
}
BENCHMARK(EditRebuildLinesWrapped64KiBAgainst16KiB)->Unit(benchmark::kMillisecond);

void EditInsertCharAtTheEndOf64KiBAgainstAFrame(benchmark::State& state) {
  Gui gui;
  if (!gui.loaded) return state.SkipWithError("DejaVu Sans is missing");
  YEdit* edit = gui.MakeEdit(64 * 1024);
  using Clock = std::chrono::steady_clock;
  Clock::duration spent{};
  std::int64_t typed = 0;
  for (auto _ : state) {
    // Back to 64 KiB now and then, out of the timing, so every keystroke meets the same text.
    if (typed % 256 == 0) edit->SetText(Gui::Words(64 * 1024));
    edit->SetCaretPosition(edit->GetText().GetLength());
    // The change events the keystrokes posted.
    GlobalEventQueue().ExecuteAll();
    const auto start = Clock::now();
    edit->InsertChar(u'x');
    spent += Clock::now() - start;
    ++typed;
  }
  const double oursNs = std::chrono::duration<double, std::nano>(spent).count() / double(typed);
  state.counters["ours_ns"] = oursNs;
  state.counters["reference_ns"] = kFrameNs;
  state.counters["ratio"] = oursNs / kFrameNs;
}
BENCHMARK(EditInsertCharAtTheEndOf64KiBAgainstAFrame)->Unit(benchmark::kMillisecond);

}  // namespace
