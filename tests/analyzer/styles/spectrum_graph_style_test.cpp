/*
 * Checks which attributes a graph style writes to a tree and what it takes on when attributes are
 * missing or unusable. Saved and Loaded run the same Store method in its two directions, and the
 * expected trees are compared as text. The last test does the same for the level colour gradient,
 * which is stored by a free function.
 */
#include <gtest/gtest.h>

#include <string>

#include "analyzer/styles/SpectrumGraphStyle.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/ColorPrinting.h"
#include "support/TreeText.h"

namespace {

// The style is taken by value, so Store works on a copy and the caller's style stays as it was.
std::string Saved(YSpectrumGraphStyle style) {
  YXMLItem item("AP0");
  style.Store(YStoreContext{YStoreContext::kSaving, &item});
  return TreeText(item);
}

// Store runs on the graph's initial style, so the default colours it falls back to are those of
// that graph.
YSpectrumGraphStyle Loaded(YXMLItem& item, std::int32_t graph) {
  YSpectrumGraphStyle style = InitialSpectrumGraphStyle(graph);
  style.Store(YStoreContext{0, &item});
  return style;
}

YVariant Text(const char* text) {
  YVariant value;
  value.SetString(YShortString::Literal(text));
  return value;
}

}  // namespace

TEST(SpectrumGraphStyle, InitialStylesSaveOnlyWhatDiffersFromTheFixedDefaults) {
  struct Row {
    std::int32_t graph;
    std::uint32_t color0;
    std::uint32_t color1;
    const char* saved;
  };
  // A bare "AP0" means that nothing differed from the defaults. Colours appear in no row, because
  // each initial colour equals the style's own default colour.
  const Row rows[] = {
      {0, 0xFF000F25, 0xFF00347F, "AP0{Peaks=1;ShowColorValues=1}"},
      {1, 0xFF051D00, 0xFF1B7F00, "AP0"},
      {2, 0xFF280000, 0xFFBF0000, "AP0"},
      {3, 0xFF281400, 0xFFBF5000, "AP0"},
      {4, 0xFF051D00, 0xFF1B7F00, "AP0"},
      {kComparisonGraph, 0xFFBF0000, 0xFFBF0000, "AP0{Fill=0.300000;LineWidth=2}"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.graph);
    const YSpectrumGraphStyle style = InitialSpectrumGraphStyle(row.graph);
    EXPECT_EQ(style.Color0, YColor::FromARGB(row.color0));
    EXPECT_EQ(style.DefaultColor0, YColor::FromARGB(row.color0));
    EXPECT_EQ(style.Color1, YColor::FromARGB(row.color1));
    EXPECT_EQ(style.DefaultColor1, YColor::FromARGB(row.color1));
    EXPECT_EQ(Saved(style), row.saved);
  }
}

TEST(SpectrumGraphStyle, LoadingUsesTheFixedDefaultsForAbsentKeys) {
  // The comparison's own Fill 0.3 is no default of the Store: a tree without "Fill" loads 1.
  YXMLItem empty("AP0");
  const YSpectrumGraphStyle plain = Loaded(empty, kComparisonGraph);
  // The initial style held Fill 0.3 and LineWidth 2, so loading overwrites both even though the
  // tree has neither key. The colour stays, since its default belongs to the graph.
  EXPECT_EQ(plain.Fill, 1.0f);
  EXPECT_EQ(plain.LineWidth, 1);
  EXPECT_EQ(plain.Color0, YColor::FromARGB(0xFFBF0000));

  // Its saved form restores it exactly.
  YSpectrumGraphStyle comparison = InitialSpectrumGraphStyle(kComparisonGraph);
  YXMLItem saved("AP0");
  comparison.Store(YStoreContext{YStoreContext::kSaving, &saved});
  const YSpectrumGraphStyle back = Loaded(saved, kComparisonGraph);
  EXPECT_EQ(back.Fill, 0.3f);
  EXPECT_EQ(back.LineWidth, 2);

  // Colours are RRGGBBAA text.
  YXMLItem colored("AP0");
  // Red FF, green 00, blue 00, alpha FF; as ARGB the alpha moves to the front, giving 0xFFFF0000.
  colored.SetAttribute("Color0", Text("FF0000FF"));
  // Text that gives no finite number must end as the default 1, checked below.
  colored.SetAttribute("Fill", Text("nan"));
  const YSpectrumGraphStyle red = Loaded(colored, 1);
  EXPECT_EQ(red.Color0, YColor::FromARGB(0xFFFF0000));
  EXPECT_EQ(red.Color1, YColor::FromARGB(0xFF1B7F00));
  EXPECT_EQ(red.Fill, 1.0f);
  YSpectrumGraphStyle edited = red;
  edited.Line = 0.5f;
  edited.ShowColorValuesFill = true;
  // Color0 is written because it differs from graph 1's default 0xFF051D00; Color1 and Fill are
  // back at their defaults and are left out.
  EXPECT_EQ(Saved(edited), "AP0{Line=0.500000;ShowColorValuesFill=1;Color0=FF0000FF}");
}

TEST(SpectrumGraphStyle, LevelGradient) {
  YColor colors[kLevelColorCount];
  SetDefaultLevelColors(colors);
  YXMLItem item("Colors");
  StoreColorGradient(colors, YStoreContext{YStoreContext::kSaving, &item});
  // Unlike a style, the gradient writes its default colours too, even the fully transparent first
  // stop.
  EXPECT_EQ(TreeText(item), "Colors{Color0=00000000;Color1=143C78FF;Color2=BE6E00FF;Color3=FFBE00FF;Color4=FFFFFFFF}");

  // Only the stops present change.
  YXMLItem top("Colors");
  // The array still holds the default colours from above, so the stops without a key can be
  // checked for staying unchanged.
  top.SetAttribute("Color4", Text("00FF00FF"));
  StoreColorGradient(colors, YStoreContext{0, &top});
  EXPECT_EQ(colors[4], YColor::FromARGB(0xFF00FF00));
  EXPECT_EQ(colors[0], YColor::FromARGB(0x00000000));
  EXPECT_EQ(colors[1], YColor::FromARGB(0xFF143C78));
  EXPECT_EQ(colors[3], YColor::FromARGB(0xFFFFBE00));
}
