#pragma once

#include <memory>
#include <string>

#include "tests/gui/controls/looks/StyleConfigurationPictures.h"

// A fixture whose windows paint in the built-in style with DejaVu Sans, as users see them.
template <class Base>
class BuiltInStyleGolden : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    // A base that found no display has skipped the test and made no desktop.
    if (this->IsSkipped()) return;
    StartStyleFonts(fonts);
    started = true;
    const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
    ASSERT_FALSE(library.empty());
    pictures = std::make_unique<StyleConfigurationPictures>(library);
    this->desktop->SetDefaultStyle(pictures->style.get());
  }
  // The windows go before the style they paint with.
  void TearDown() override {
    Base::TearDown();
    if (!started) return;
    pictures.reset();
    GetResourceStore().Clear();
    StopStyleFonts();
  }
  TemporaryFolder fonts;
  bool started = false;
  std::unique_ptr<StyleConfigurationPictures> pictures;
};
