/*
 * Runs DecideOpenGLSetUp over a table of facts and compares the four flags it returns, without
 * making a window or an OpenGL context.
 */
#include <gtest/gtest.h>

#include "gui/controls/base/OpenGLWindowSetUp.h"

namespace {

TEST(OpenGLSetUpTest, DecisionTable) {
  // Rows that block the frame buffer for a reason other than size use a limit of 8192, well above
  // 4096, so size cannot be the cause. A GL error is the one case where the buffer is made but not
  // kept.
  struct Case {
    const char* name;
    OpenGLSetUpFacts facts;
    bool largeTextures, openGLWindow, makeFrameBuffer, keepFrameBuffer;
  };
  // Texture limit, GLEW, frame buffers, GPU mode, error making it, drawer's set-up.
  const Case cases[] = {
      {"2048 turns large textures off", {2048, true, true, 1, false, true}, false, true, false, false},
      {"2049 keeps them, no frame buffer up to 4096", {4096, true, true, 1, false, true}, true, true, false, false},
      {"above 4096: painted by area", {4097, true, true, 1, false, true}, true, false, true, true},
      {"GLEW fails", {8192, false, true, 1, false, true}, true, true, false, false},
      {"no frame-buffer objects", {8192, true, false, 1, false, true}, true, true, false, false},
      {"GPU mode 2", {8192, true, true, 2, false, true}, true, true, false, false},
      {"GL error deletes what was made", {8192, true, true, 1, true, true}, true, true, true, false},
      {"drawer set-up fails", {8192, true, true, 1, false, false}, true, true, true, true},
  };
  for (const Case& test : cases) {
    // Adds the row's name to a failure. The checks are not fatal, so the remaining rows still run.
    SCOPED_TRACE(test.name);
    const OpenGLSetUpResult result = DecideOpenGLSetUp(test.facts);
    EXPECT_EQ(result.largeTextures, test.largeTextures);
    EXPECT_EQ(result.openGLWindow, test.openGLWindow);
    EXPECT_EQ(result.makeFrameBuffer, test.makeFrameBuffer);
    EXPECT_EQ(result.keepFrameBuffer, test.keepFrameBuffer);
  }
}

}  // namespace
