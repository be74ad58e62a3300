// The help window's costs against the plain work they build on, in the same run: laying out and
// painting a help page of 200 paragraphs with two lists and a table at 400 px through the software
// drawer, against AlignedTextOut of the same text as plain lines into the same bitmap; and reading
// a 2 KB help text with the prelude into a document, against ParseXML of the same text with a
// handler that does nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/Comparison.h"
#include "gui/controls/richtext/YRichText.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "plugin/base/YParameterMenu.h"
#include "storage/tree/YXMLAttribute.h"
#include "storage/xml/ParseXML.h"
#include "storage/xml/YXMLHandler.h"
#include "storage/xml/YXMLTokenizer.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"

namespace {

// Answers the drawer's style queries with constants: one font, one icon, three colours, and
// scaling that returns its input, so a width of 400 stays 400 pixels. The reference draws with
// this same font, which keeps the two text costs comparable.
struct HelpStyle : YDrawerStyle {
  const YAlphaMask* GetIcon(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &icon; }
  const YBitmap* GetSymbol(std::int32_t, const YDrawOwner*, std::uint8_t) override { return nullptr; }
  const YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index == 0 ? 0xFFE0E0E0u : index == 2 ? 0xFFE05040u : 0xFF40A0FFu;
  }
  std::uint32_t AdjustColor(std::uint32_t color, const YDrawOwner*, std::uint8_t) override { return color; }
  std::int32_t GetMetric(std::int32_t) override { return 16; }
  std::int32_t ScaleX(std::int32_t value) override { return value; }
  std::int32_t ScaleY(std::int32_t value) override { return value; }
  std::uint8_t GetTextShadowStrength(const YDrawOwner*) override { return 0; }
  YFont font;
  YAlphaMask icon;
};

constexpr const char* kSentence = "Drag the control up or down to change the level of the band by small steps.";

// The page's mark-up and its plain text, paragraph for paragraph.
void BuildPage(std::string& markup, std::string& plain) {
  for (int i = 0; i < 200; ++i) {
    const std::string words = "Paragraph " + std::to_string(i) + ": " + kSentence;
    // Neighbouring items share a list, so 40 and 41 make the first and 120 and 121 the second.
    if (i == 40 || i == 41 || i == 120 || i == 121) {
      markup += "<li>" + words + "</li>";
    } else if (i == 80) {
      markup += "<tr><td width=30%><b>Range</b></td><td>" + words + "</td></tr>";
    } else {
      // Multiples of ten get an extra name element, except 40, 80 and 120, which the branches
      // above take: 17 of the 20. Gain, like Range in the table row, does not go into the plain
      // text, so the reference draws slightly less.
      markup += "<p>" + (i % 10 == 0 ? "<name>Gain</name> " : std::string()) + words;
    }
    plain += words + "\n";
  }
}

// The drawer receives the addresses of style and target, so it is declared after them: members are
// built in this order and destroyed in reverse.
struct Scene {
  HelpStyle style;
  YBitmap target;
  YDrawerToYBitmap drawer{&style, nullptr, &target};
  Scene() {
    YFont::StartFontEngine();
    LoadDejaVuSans(style.font, 13);
    style.icon.SetSize({9, 9});
    style.icon.FillCircle(4, 4, 3, 255);
  }
  ~Scene() {
    // Cleared by hand because the members are destroyed only after this body, when the font engine
    // has already stopped.
    style.font.Clear();
    YFont::StopFontEngine();
  }
};

void LayoutAndPaintHelpPage(benchmark::State& state) {
  Scene scene;
  std::string markup, plain;
  BuildPage(markup, plain);
  YString text = HelpTagSetPrelude();
  text.Append(YString::FromLatin1(markup.c_str()));
  YRichText document;
  document.SetMarkup(text);
  YRichTextContext context{&document, &scene.drawer, 0, 0xFFE0E0E0u};
  // An untimed pass under a generous height limit finds the page's real height, which then sizes
  // the bitmap, the paint rectangle and the limit of the timed layouts. The mark-up is already
  // parsed here, so parsing is not part of the result.
  const std::int32_t height = document.Layout(context, 400, 1000000);
  scene.target.SetSize({400, height});
  const YString lines = YString::FromLatin1(plain.c_str());
  // The corners are inclusive: 0 to 399 covers the 400 columns of the bitmap.
  const YRect rect{0, 0, 399, height - 1};
  CompareWithReference(
      state,
      [&](int) {
        document.Layout(context, 400, height);
        document.Paint(context, rect, false);
      },
      [&](int) { scene.drawer.AlignedTextOut(&scene.style.font, rect, lines, 0, 0xFFE0E0E0u, kPaintAlphaBlend); }, 1.0,
      4);
  state.counters["height"] = height;
}
BENCHMARK(LayoutAndPaintHelpPage)->Unit(benchmark::kMillisecond);

// Builds nothing from the parse; it only adds up attribute counts and text lengths, so the
// reference is the cost of parsing plus trivial callbacks. The sum runs on from pass to pass.
struct NoOpHandler : YXMLHandler {
  bool OnElement(const YString&, YXMLAttributeList& attributes, bool) override {
    count += attributes.GetCount() + 1;
    return false;
  }
  bool OnText(const YString& text) override {
    count += text.GetLength();
    return false;
  }
  std::int64_t count = 0;
};

void SetMarkupOfAHelpText(benchmark::State& state) {
  std::string body;
  // Stops at 1348 characters or more, leaving 700 of the 2048 for the prelude. One piece has 103
  // characters, so 13 give 1339 and a fourteenth brings the body to 1442.
  while (body.size() < 2048 - 700)
    body += "<p><name>Gain</name> sets the level. <shortcut>Ctrl+click</shortcut> resets it to <value>0 dB</value>. ";
  YString text = HelpTagSetPrelude();
  text.Append(YString::FromLatin1(body.c_str()));
  NoOpHandler handler;
  CompareWithReference(
      state,
      [&](int) {
        // A new document each pass keeps earlier content out of the work; its construction and
        // destruction are timed too.
        YRichText document;
        document.SetMarkup(text);
        benchmark::DoNotOptimize(document.GetChildren().size());
      },
      [&](int) {
        YXMLTokenizer input(nullptr);
        input.SetText(text);
        ParseXML(handler, input);
      },
      1.0, 16);
  state.counters["bytes"] = text.GetLength();
}
BENCHMARK(SetMarkupOfAHelpText)->Unit(benchmark::kMicrosecond);

}  // namespace
