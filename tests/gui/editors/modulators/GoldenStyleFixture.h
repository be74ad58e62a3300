#pragma once

#include <gtest/gtest.h>

// A fixture whose desktop paints in a golden style while the test runs, and in its own style
// again afterwards.
template <class Base, class Style>
struct GoldenStyleFixture : Base {
  void SetUp() override {
    Base::SetUp();
    ASSERT_TRUE(golden.loaded);
    this->desktop->SetDefaultStyle(&golden);
  }
  void TearDown() override {
    this->desktop->SetDefaultStyle(&this->style);
    Base::TearDown();
  }
  Style golden;
};
