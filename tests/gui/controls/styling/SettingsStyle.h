#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/controls/base/YControl.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/StubStyle.h"

// A fake module style for the style registry and the screen fit: it keeps only its settings tree,
// and a scaling window's least size follows its "Resize".

inline double ReadResize(YXMLItem& tree) { return tree.HasAttribute("Resize") ? tree.GetAttribute().AsDouble() : 1.0; }

inline std::string ReadStyleName(YXMLItem& tree) {
  return tree.HasAttribute("Style") ? Printable(tree.GetAttribute().AsString()) : std::string();
}

// A style that keeps only its settings tree: equal "Style" and "Resize" match; each set-up is
// logged with the size factor; set-ups fail on request.
class SettingsStyle : public StubStyle {
 public:
  explicit SettingsStyle(std::vector<std::string>* log) : log(log) { settings = std::make_unique<YXMLItem>(); }

  void LoadStyle(YXMLItem& tree) override {
    settings = std::make_unique<YXMLItem>();
    settings->MergeFrom(tree);
  }
  void StoreSettings(YXMLItem& tree) override { tree.MergeFrom(*settings); }
  bool MatchesSettings(YXMLItem& tree) override {
    return ReadResize(tree) == ReadResize(*settings) && ReadStyleName(tree) == ReadStyleName(*settings);
  }
  std::unique_ptr<YStyle> Clone() override { return std::make_unique<SettingsStyle>(log); }
  void ReadDefinition(YWindowsModule* module) override {
    YStyleInterface::ReadDefinition(module);
    if (failSetUps) throw YException(YString::FromLatin1("Style definition is damaged."));
    resize = ReadResize(*settings);
    if (log != nullptr) {
      const std::string name = ReadStyleName(*settings);
      log->push_back((name.empty() ? "" : name + " ") + std::to_string(std::lround(resize * 10)));
    }
  }

  double resize = 1.0;
  std::unique_ptr<YXMLItem> settings;
  std::vector<std::string>* log;
  static inline bool failSetUps = false;
};

// Makes a control's least size its base size times its style's size factor.
inline void ScaleMinimalSize(YStyle* style, YSize base, YSize& size) {
  auto* settings = dynamic_cast<SettingsStyle*>(style);
  const double factor = settings != nullptr ? settings->resize : 1.0;
  size.width = std::max(size.width, static_cast<std::int32_t>(base.width * factor));
  size.height = std::max(size.height, static_cast<std::int32_t>(base.height * factor));
}

// A window whose least size is its base size times its style's size factor.
class ScalingWindow : public YControl {
 public:
  ScalingWindow(YControl* desktop, YSize base) : YControl(desktop, YString::FromLatin1("Editor")), base(base) {}
  void AdjustMinimalSize(YSize& size) override { ScaleMinimalSize(GetBaseStyle(), base, size); }
  YSize base;
};

