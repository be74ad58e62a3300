/*
 * Decides whether a right click opens the parameter menu, and builds the tag definitions that go
 * before help text.
 */
#include "foundation/system/YGlobalOptions.h"
#include "plugin/base/YParameterMenu.h"

#include <atomic>

bool RightClickOpensParameterMenu(const YParameterTouch& touch) {
  const bool modified = (touch.modifiers & (YParameterTouch::Ctrl | YParameterTouch::Alt | YParameterTouch::Shift)) != 0;
  // Comparing the two flags makes the option a swap: with it on, only a modified click opens the
  // menu; with it off, only a plain one.
  return modified == GetGlobalOptions().modifiedRightClick.load(std::memory_order_acquire);
}

YString HelpTagSetPrelude() {
  // Each set is recorded as the built-in tags it opens, in order.
  static constexpr const char* kSets[][3] = {
      {"name", "l1", "cred"},   {"shortcut", "p", "cgreen"}, {"shortcutnop", "cgreen", nullptr},
      {"control", "cgreen", nullptr}, {"value", "cgreen", nullptr}, {"reference", "cred", "i"},
      {"symbol", "cgreen", nullptr},  {"example", "i", nullptr},    {"range", "cgreen", nullptr},
      {"module", "b", "cred"},
  };
  YString prelude;
  for (const auto& set : kSets) {
    prelude.Append(YString("<tagset name=\""));
    prelude.Append(YString::FromLatin1(set[0]));
    prelude.Append(YString("\">"));
    // The second test stops at the null that pads a one-tag set, so "range" gives <tagset
    // name="range"><cgreen></tagset>.
    for (int i = 1; i < 3 && set[i] != nullptr; ++i) {
      prelude.Append(YString("<"));
      prelude.Append(YString::FromLatin1(set[i]));
      prelude.Append(YString(">"));
    }
    prelude.Append(YString("</tagset>"));
  }
  return prelude;
}
