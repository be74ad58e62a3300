// The HTML help export.
// Conversion: 1 MB of help mark-up (every help tag, icons, plain text) through
// ConvertHelpMarkupToHTML, against 38 plain case-sensitive find-and-replace passes of std::string
// over the same text; the passes must stay linear, so a text twice as long takes twice as long.
// Export: the product editor's whole help written as a page with its pictures, against painting
// the editor once and encoding its screenshot as PNG.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/Comparison.h"
#include "bench/HeadlessProduct.h"
#include "bench/NoTimers.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/threads/YTimerService.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/help/HelpDocument.h"
#include "gui/editors/help/HelpMarkupHTML.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "product/CustomPlugin.h"
#include "storage/files/FileNames.h"

namespace {

constexpr const char* kTags[][2] = {
    {"<name>", "<span class=\"name\">"},       {"</name>", "</span>"},
    {"<shortcut>", "<span class=\"shortcut\">"}, {"</shortcut>", "</span>"},
    {"<shortcutnop>", "<span class=\"shortcutnop\">"}, {"</shortcutnop>", "</span>"},
    {"<control>", "<span class=\"control\">"}, {"</control>", "</span>"},
    {"<value>", "<span class=\"value\">"},     {"</value>", "</span>"},
    {"<range>", "<span class=\"range\">"},     {"</range>", "</span>"},
    {"<reference>", "<span class=\"reference\">"}, {"</reference>", "</span>"},
    {"<symbol>", "<span class=\"symbol\">"},   {"</symbol>", "</span>"},
    {"<example>", "<span class=\"example\">"}, {"</example>", "</span>"},
    {"<cred>", "<span class=\"cred\">"},       {"</cred>", "</span>"},
    {"<cblue>", "<span class=\"cblue\">"},     {"</cblue>", "</span>"},
    {"<cgreen>", "<span class=\"cgreen\">"},   {"</cgreen>", "</span>"},
    {"<module>", "<span class=\"module\">"},   {"</module>", "</span>"},
    {"<p>", "<br />"},                         {"</p>", ""},
    {"<l1>", "<h3>"},                          {"</l1>", "</h3>"},
    {"<l2>", "<h2>"},                          {"</l2>", "</h2>"},
    {"<l3>", "<h2>"},                          {"</l3>", "</h2>"},
    {"<header1>", "<h3>"},                     {"</header1>", "</h3>"},
    {"<header2>", "<h2>"},                     {"</header2>", "</h2>"},
};

// Help texts as the editor's controls have them, repeated to the length.
std::string HelpMarkup(std::size_t length) {
  static const std::string piece =
      "<l1>Band</l1><p><name><img icon=randomize> Gain</name> sets the <control>level</control> of the band "
      "in <value>dB</value> (<range>-24 to 24</range>), see <reference>Dynamics</reference>.</p>"
      "<p>Press <shortcut>Ctrl+A</shortcut> or <shortcutnop>Del</shortcutnop>; <symbol>x</symbol> "
      "<example>e.g. 3</example> <cred>red</cred> <cgreen>green</cgreen> <cblue>blue</cblue> "
      "<module>EQ</module> <b>bold</b> <header2>More</header2> plain words follow here.</p>";
  std::string text;
  while (text.size() < length) text += piece;
  text.resize(length);
  return text;
}

// Each pass copies the text once, replacing as it goes: linear, as an in-place replace would not be.
std::string ReferencePasses(std::string text) {
  std::string out;
  for (const auto& [tag, replacement] : kTags) {
    const std::size_t tagLength = std::char_traits<char>::length(tag);
    out.clear();
    out.reserve(text.size() + text.size() / 4);
    std::size_t copied = 0;
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, copied)) {
      out.append(text, copied, at - copied);
      out.append(replacement);
      copied = at + tagLength;
    }
    out.append(text, copied, std::string::npos);
    text.swap(out);
  }
  return text;
}

void ConvertHelpMarkup(benchmark::State& state) {
  const std::size_t length = static_cast<std::size_t>(state.range(0));
  const std::string markup = HelpMarkup(length);
  const YString text = YString::FromLatin1(markup.c_str());
  CompareWithReference(
      state, [&](int) { benchmark::DoNotOptimize(ConvertHelpMarkupToHTML(text)); },
      [&](int) { benchmark::DoNotOptimize(ReferencePasses(markup)); }, 1.0, 4);
  state.counters["ours_ns_per_byte"] = state.counters["ours_ns"].value / double(length);
}
BENCHMARK(ConvertHelpMarkup)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

// The product's editor shown in its native window.
struct Ground : HeadlessProduct {
  Ground() : editor(OpenEditor()) {
    editor->CreateNativeWindow(true);
    editor->ShowWindow();
  }
  ~Ground() { editor.reset(); }
  std::unique_ptr<YProductGUIEditor> editor;
};

void ExportProductHelp(benchmark::State& state) {
  Ground ground;
  const std::string folder = std::filesystem::temp_directory_path() / ("kelvory_help_bench_" + std::to_string(getpid()));
  YControl& editor = *ground.editor;
  YWindowSystem& system = *editor.GetWindowSystem();
  CompareWithReference(
      state,
      [&](int) {
        std::filesystem::remove_all(folder);
        ExportHelpDocument(editor, DecodeSystemName(folder.c_str()), true, YString("Kelvory"));
      },
      [&](int) {
        editor.Invalidate();
        system.PaintNow(editor);
        YBitmap shot;
        system.TakeScreenshot(editor, shot);
        YMemoryStream png;
        shot.SavePNG(png);
        benchmark::DoNotOptimize(png.GetData());
      },
      1.0, 1);
  std::filesystem::remove_all(folder);
  state.counters["ms"] = state.counters["ours_ns"].value / 1e6;
}
BENCHMARK(ExportProductHelp)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
