#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/drawing/opengl/OpenGLWindowSetUp.h"

namespace {

// Answers the set-up's calls as a row says and writes each call down.
class ScriptedCalls final : public OpenGLSetUpCalls {
 public:
  bool current = true;
  std::int32_t limit = 8192;
  bool extensions = true;
  bool objects = true;
  // Which making step leaves a GL error behind: 0 none, 1 the frame buffer, 2 the texture.
  int errorAfter = 0;
  bool adopted = true;
  std::vector<std::string> log;

  // The comma operator logs the call first and then yields the scripted answer, so a failing call
  // is in the log too.
  bool MakeCurrent() override { return Note("current"), current; }
  void ReleaseCurrent() override { Note("release"); }
  std::int32_t GetMaxTextureSize() override { return limit; }
  void SetLargeTextures(bool on) override { Note(on ? "large on" : "large off"); }
  bool InitialiseExtensions() override { return Note("extensions"), extensions; }
  bool HasFrameBufferObjects() override { return objects; }
  bool TakeErrors() override {
    // Reading clears the flag, so an error is reported once and belongs to the step made just
    // before.
    const bool any = pending;
    pending = false;
    return any;
  }
  std::uint32_t MakeFrameBuffer() override {
    // Each making step overwrites the flag. The set-up must therefore check for errors between the
    // two steps: with errorAfter 1, a check made only after the texture would find nothing.
    pending = errorAfter == 1;
    // The names 5 and 9 differ so that the log tells which object a delete call was given.
    return Note("make frame buffer"), 5;
  }
  std::uint32_t MakeFrameBufferTexture() override {
    pending = errorAfter == 2;
    return Note("make texture"), 9;
  }
  void DeleteFrameBuffer(std::uint32_t name) override { Note("delete frame buffer " + std::to_string(name)); }
  void DeleteTexture(std::uint32_t name) override { Note("delete texture " + std::to_string(name)); }
  bool AdoptFrameBuffer(std::uint32_t, std::uint32_t) override { return Note("adopt"), adopted; }
  void BindDefaultFrameBuffer() override { Note("default frame buffer"); }

 private:
  void Note(const std::string& call) { log.push_back(call); }
  bool pending = false;
};

TEST(OpenGLWindowSetUpTest, DecisionTable) {
  struct Row {
    const char* name;
    std::int32_t limit;
    bool extensions, objects;
    std::int32_t gpuMode;
    int errorAfter;
    bool adopted;
    bool largeTextures, repaintWhole, frameBuffer;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> made{"current",       "extensions", "make frame buffer", "make texture",
                                      "adopt",         "default frame buffer", "release"};
  // The log when no frame buffer is attempted: the context is still made current, the extensions
  // are still initialised and the context is released at the end.
  const std::vector<std::string> none{"current", "extensions", "release"};
  // The limits sit on both sides of two thresholds: 4097 gets a frame buffer and 4096 does not,
  // 2049 keeps large textures and 2048 does not. The later rows use 8192, so that the one
  // condition they change is what decides.
  const Row rows[] = {
      {"above 4096: a frame buffer, painted by area", 4097, true, true, 1, 0, true, true, false, true, made},
      {"4096: whole", 4096, true, true, 1, 0, true, true, true, false, none},
      {"2049 keeps large textures", 2049, true, true, 1, 0, true, true, true, false, none},
      {"2048 turns them off", 2048, true, true, 1, 0, true, false, true, false,
       {"current", "large off", "extensions", "release"}},
      {"the extensions fail", 8192, false, true, 1, 0, true, true, true, false, none},
      {"no frame-buffer objects", 8192, true, false, 1, 0, true, true, true, false, none},
      {"GPU mode 2", 8192, true, true, 2, 0, true, true, true, false, none},
      {"GL error making the frame buffer deletes it", 8192, true, true, 1, 1, true, true, true, false,
       {"current", "extensions", "make frame buffer", "delete frame buffer 5", "release"}},
      {"GL error making the texture deletes both", 8192, true, true, 1, 2, true, true, true, false,
       {"current", "extensions", "make frame buffer", "make texture", "delete texture 9", "delete frame buffer 5",
        "release"}},
      {"the drawer cannot use it", 8192, true, true, 1, 0, false, true, true, false,
       {"current", "extensions", "make frame buffer", "make texture", "adopt", "release"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedCalls calls;
    calls.limit = row.limit;
    calls.extensions = row.extensions;
    calls.objects = row.objects;
    calls.errorAfter = row.errorAfter;
    calls.adopted = row.adopted;
    const OpenGLSetUpResult result = SetUpOpenGLWindow(calls, row.gpuMode);
    EXPECT_EQ(result.largeTextures, row.largeTextures);
    EXPECT_EQ(result.repaintWhole, row.repaintWhole);
    EXPECT_EQ(result.frameBuffer, row.frameBuffer);
    EXPECT_EQ(calls.log, row.calls);
  }
}

// The release is expected even though making the context current failed, and nothing may be called
// between the two.
TEST(OpenGLWindowSetUpTest, AContextThatCannotBeCurrentLeavesWholeRepaintingAndNothingCurrent) {
  ScriptedCalls calls;
  calls.current = false;
  const OpenGLSetUpResult result = SetUpOpenGLWindow(calls, 1);
  EXPECT_TRUE(result.repaintWhole);
  EXPECT_FALSE(result.frameBuffer);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"current", "release"}));
}

}  // namespace
