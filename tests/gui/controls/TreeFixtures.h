#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "ControlTestSupport.h"
#include "gui/controls/lists/YTreeControl.h"

// A style with the tree metrics set: default row height and check box size.
struct TreeStyle : TestStyle {
  explicit TreeStyle(double scale = 1.0, std::int32_t rowHeight = 20, std::int32_t checkBox = 8)
      : TestStyle(scale), rowHeight(rowHeight), checkBox(checkBox) {}
  std::int32_t GetMetric(std::int32_t index) override {
    return index == 10 ? rowHeight : index == 11 ? checkBox : TestStyle::GetMetric(index);
  }
  std::int32_t rowHeight;
  std::int32_t checkBox;
};

inline YString Text(const std::string& text) { return YString::FromLatin1(text.c_str()); }

inline std::unique_ptr<YTreeControlItem> Item(const std::string& caption, std::uint8_t flags = YTreeControlItem::kEnabled) {
  return std::make_unique<YTreeControlItem>(YCaptionRef(Text(caption), 0x18), flags);
}

// The captions of the rows, "A A1 A2 B".
inline std::string RowTexts(const YTreeControl& tree) {
  std::string text;
  for (const YTreeControlItem* row : tree.GetRows()) {
    if (!text.empty()) text += ' ';
    const YString caption = YCaption::GetText(row->GetCaption());
    for (std::int32_t i = 0; i < caption.GetLength(); ++i) text += char(caption[i]);
  }
  return text;
}

// The item under root by captions, "A/A2".
inline YTreeControlItem* Find(YTreeControlItem* root, const std::string& path) {
  YTreeControlItem* item = root;
  std::size_t start = 0;
  while (item != nullptr && start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    item = YTreeControl::FindChildByText(*item, Text(path.substr(start, end - start)));
    start = end + 1;
  }
  return item;
}

// A 400 x 300 window painting with the tree style.
struct TreeWindowTest : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    desktop->SetDefaultStyle(&treeStyle);
    window = MakeWindow({400, 300});
  }
  void TearDown() override {
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
  }

  TreeStyle treeStyle;
  LogControl* window = nullptr;
};
