#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gui/drawing/opengl/OpenGLProcess.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"
#include "tests/support/RecordingGL.h"

// A drawer attached to a window of the fake binding, drawing into the recording table.
class RecordedDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOpenGLBinding(&binding);
    ASSERT_TRUE(drawer.CreateContext(7)) << drawer.GetLastError().GetLength();
  }
  void TearDown() override {
    if (drawer.IsInFrame()) drawer.EndFrame(0);
    drawer.ReleaseContext();
    ReleaseAllOpenGLResources();
    SetOpenGLBinding(nullptr);
  }
  // A frame without framebuffer; what the frame's start sent is forgotten.
  void StartFrame(std::int32_t width = 100, std::int32_t height = 80) {
    drawer.BeginFrame(YSize{width, height}, 1, 1);
    gl.Forget();
  }
  // The primitives of one mode, in order.
  std::vector<RecordingGL::Primitive> Primitives(unsigned mode) const {
    std::vector<RecordingGL::Primitive> found;
    for (const auto& primitive : gl.primitives)
      if (primitive.mode == mode) found.push_back(primitive);
    return found;
  }

  RecordingGL gl;
  FakeGLBinding binding{gl};
  YDrawerOpenGL drawer;
};

// The corners of a vertex list: smallest and largest x and y.
struct Bounds {
  float left, top, right, bottom;
};

inline Bounds BoundsOf(const std::vector<RecordingGL::Vertex>& vertices) {
  Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
  for (const auto& v : vertices) {
    b.left = std::min(b.left, v.x);
    b.top = std::min(b.top, v.y);
    b.right = std::max(b.right, v.x);
    b.bottom = std::max(b.bottom, v.y);
  }
  return b;
}
