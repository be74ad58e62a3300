#pragma once

#include <gtest/gtest.h>

#include "gui/editors/graph/GraphEditorFixtures.h"
#include "gui/editors/graph/GraphGoldenStyle.h"

// A graph editor test whose windows are drawn with the golden style, and the desktop's own style
// given back afterwards.
struct GraphGoldenTest : GraphEditorTest {
  void SetUp() override {
    GraphEditorTest::SetUp();
    ASSERT_TRUE(golden.loaded);
    desktop->SetDefaultStyle(&golden);
  }
  void TearDown() override {
    desktop->SetDefaultStyle(&style);
    GraphEditorTest::TearDown();
  }
  GraphGoldenStyle golden;
};
