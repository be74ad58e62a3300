/*
 * Gives rich text tests fixed measures and readable results. RichTextStyle answers style questions
 * with simple constants, RichTextRecorder notes drawing calls as text while still drawing into a
 * bitmap, and RichTextBench joins the two with a context for layout and drawing. The Dump
 * functions go another way: they parse markup and write the resulting tree of blocks as one line
 * to compare with.
 */
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls/richtext/YRichText.h"
#include "gui/controls/richtext/YRichTextElements.h"
#include "gui/controls/richtext/YRichTextParagraph.h"
#include "gui/controls/richtext/YRichTextTable.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "support/StringPrinting.h"
#include "tests/gui/drawing/fonts/FakeFont.h"

// Every font advances 10 px a character on 12 px lines; icons are 8 x 8 masks, symbols 16 x 16;
// lengths scale by a whole factor; metric i is 10 + i.
struct RichTextStyle : YDrawerStyle {
  // The icon is filled, so it draws as a solid square; the symbol only gets its size.
  explicit RichTextStyle(std::int32_t scale = 1) : scale(scale) {
    icon.SetSize({8, 8});
    icon.Fill(255);
    symbol.SetSize({16, 16});
  }
  // Every index gets the same mask, so iconsAsked is the way to tell which icon was wanted.
  const YAlphaMask* GetIcon(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    iconsAsked.push_back(index);
    return &icon;
  }
  const YBitmap* GetSymbol(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &symbol; }
  const YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    // The five colours differ, so an index can be recognised in the recorded calls; index 1 is
    // also partly transparent. Other indices, negative ones included, give opaque black.
    static constexpr std::uint32_t kColors[] = {0xFF202020u, 0xC0808080u, 0xFFC00000u, 0xFF00A000u, 0xFF0000C0u};
    return index >= 0 && index < 5 ? kColors[index] : 0xFF000000u;
  }
  std::uint32_t AdjustColor(std::uint32_t color, const YDrawOwner*, std::uint8_t) override { return color; }
  std::int32_t GetMetric(std::int32_t index) override { return 10 + index; }
  std::int32_t ScaleX(std::int32_t value) override { return value * scale; }
  std::int32_t ScaleY(std::int32_t value) override { return value * scale; }
  std::uint8_t GetTextShadowStrength(const YDrawOwner*) override { return 0; }

  std::int32_t scale;
  FakeFont font{10};
  YAlphaMask icon;
  YBitmap symbol;
  std::vector<std::int32_t> iconsAsked;
};

// Eight digits with leading zeros, alpha first: 0xFF is written as 000000FF.
inline std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

inline std::string RectText(const YRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Draws into a bitmap and writes down the shape and mask calls.
struct RichTextRecorder : YDrawerToYBitmap {
  RichTextRecorder(RichTextStyle& style, YBitmap& target) : YDrawerToYBitmap(&style, nullptr, &target) {}
  // The call is noted before the base draws, so if the base goes on to use another overridden
  // method, that entry follows this one in calls. The other overrides keep the same order.
  void FillRectangleGradient(const YRect& rect, std::uint32_t a, std::uint32_t b, std::int32_t direction,
                             std::int32_t mode) override {
    calls.push_back("gradient " + RectText(rect) + " " + Hex(a) + ">" + Hex(b) + " d" + std::to_string(direction) +
                    " m" + std::to_string(mode));
    YDrawerToYBitmap::FillRectangleGradient(rect, a, b, direction, mode);
  }
  void Rectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    calls.push_back("rect " + RectText(rect) + " " + Hex(color) + " m" + std::to_string(mode));
    YDrawerToYBitmap::Rectangle(rect, color, mode);
  }
  void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    calls.push_back("fill " + RectText(rect) + " " + Hex(color) + " m" + std::to_string(mode));
    YDrawerToYBitmap::FillRectangle(rect, color, mode);
  }
  // Noted as \"mask\", while AlphaMaskByValue notes \"icon\", so a test sees which of the two was
  // used. Neither entry holds the origin or the mode.
  void AlphaMask(const YRect& rect, const YAlphaMask& mask, YPoint origin, std::uint32_t color,
                 std::int32_t mode) override {
    calls.push_back("mask " + RectText(rect) + " " + Hex(color));
    YDrawerToYBitmap::AlphaMask(rect, mask, origin, color, mode);
  }
  void AlphaMaskByValue(YRect rect, const YAlphaMask& mask, YPoint origin, std::uint32_t color,
                        std::int32_t mode) override {
    calls.push_back("icon " + RectText(rect) + " " + Hex(color));
    YDrawerToYBitmap::AlphaMaskByValue(rect, mask, origin, color, mode);
  }
  std::vector<std::string> calls;
};

// A fresh bitmap, style and recorder with a context over a document.
struct RichTextBench {
  explicit RichTextBench(std::int32_t scale = 1) : style(scale) { target.SetSize({400, 300}); }
  // The context points to the bench's own drawer, so the bench must outlive it. The document may
  // be null for elements used on their own.
  YRichTextContext Context(YRichText* document = nullptr) { return {document, &drawer, 0, 0xFF000000u}; }
  RichTextStyle style;
  YBitmap target;
  // Declared after style and target because it is built from both, and members are built in the
  // order of declaration. The bitmap has no size yet at that point; the constructor body sets it.
  RichTextRecorder drawer{style, target};
};

// The block tree as text: P[flags]{'text'/font/colour/explicit/alpha/inverse ...}, row, cell,
// element kinds, children in braces.
inline std::string DumpBlock(const YRichTextBlock& block);

inline std::string DumpChildren(const YRichTextContainer& container) {
  std::string text;
  // DumpBlock returns at least \"?\", so an empty text here means that no child has been written
  // yet.
  for (const auto& child : container.GetChildren()) text += (text.empty() ? "" : " ") + DumpBlock(*child);
  return text;
}

// Calls DumpChildren, which calls back here for each child, so nested blocks are written to any
// depth. The plain container is tested after the paragraph and the row, so that these keep their
// own form even if they are containers too; a type not listed gives \"?\".
inline std::string DumpBlock(const YRichTextBlock& block) {
  if (const auto* p = dynamic_cast<const YRichTextParagraph*>(&block)) {
    std::string text = "P" + std::to_string(p->flags) + "{";
    bool first = true;
    for (const YRichTextRun& run : p->runs) {
      text += first ? "" : " ";
      first = false;
      // A run holds either an element, written in brackets, or text in quotes. Font and colour
      // index always follow, the rest only where it differs from the usual: text ab in font 0,
      // colour 2 and alpha 128 reads 'ab'/0/2/a128.
      text += run.element != nullptr ? "[" + DumpBlock(*run.element) + "]" : "'" + Printable(run.text) + "'";
      text += "/" + std::to_string(run.font) + "/" + std::to_string(run.colorIndex);
      if (run.explicitColor != 0) text += "/#" + Hex(run.explicitColor);
      if (run.alpha != 255) text += "/a" + std::to_string(run.alpha);
      if (run.inverted) text += "/inv";
    }
    return text + "}";
  }
  if (const auto* row = dynamic_cast<const YRichTextRow*>(&block)) {
    std::string text = "Row{";
    bool first = true;
    for (const auto& cell : row->GetCells()) {
      // The std::string is needed, as two plain character pointers cannot be added. A width is
      // written only if it is a percentage: an autosized cell of 50 percent reads
      // Cell(auto)50%{...}, one with another kind of width shows none.
      text += (first ? "" : " ") + std::string("Cell") + (cell->autosize ? "(auto)" : "") +
              (cell->width.kind == YRichTextSize::kPercent ? std::to_string(cell->width.value) + "%" : "") + "{" +
              DumpChildren(*cell) + "}";
      first = false;
    }
    return text + "}";
  }
  if (const auto* image = dynamic_cast<const YRichTextImage*>(&block))
    return "Img" + std::to_string(image->kind) + ":" + std::to_string(image->key);
  if (dynamic_cast<const YRichTextLine*>(&block) != nullptr) return "Line";
  if (dynamic_cast<const YRichTextRectangle*>(&block) != nullptr) return "Rect";
  if (dynamic_cast<const YRichTextIndicator*>(&block) != nullptr) return "Ind";
  if (const auto* container = dynamic_cast<const YRichTextContainer*>(&block))
    return "C{" + DumpChildren(*container) + "}";
  return "?";
}

// After a YException the dump still returns what the document holds at that point, so tests can
// check what a failed parse leaves behind. failed is only ever set to true, so the caller has to
// start it at false.
inline std::string DumpMarkup(const std::string& markup, bool* failed = nullptr) {
  YRichText document;
  try {
    document.SetMarkup(YString::FromLatin1(markup.c_str()));
  } catch (const YException&) {
    if (failed != nullptr) *failed = true;
  }
  return DumpChildren(document);
}
