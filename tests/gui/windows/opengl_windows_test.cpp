// A window whose OpenGL context cannot be made: the user is told through the message box, GPU
// drawing goes off for every later window and this one paints in software.
#include <gtest/gtest.h>

#include "gui/drawing/opengl/OpenGLProcess.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YOpenGLWindows.h"
#include "gui/windows/YWindowDrawer.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "support/RecordingGL.h"
#include "support/StringPrinting.h"
#include "tests/gui/windows/WindowTestSupport.h"

namespace {

TEST(OpenGLWindows, AContextThatCannotBeMadeShowsTheGPUWarningAndLeavesTheWindowToSoftware) {
  // Each row fails one step of the set-up and names the text that step must add to the warning.
  const struct {
    FakeGLBinding::Step step;
    const char* error;
  } cases[] = {{FakeGLBinding::kSurface, "Error initializing OpenGL pixel format. injected failure."},
               {FakeGLBinding::kContext, "Error creating OpenGL context. injected failure."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // The failure in the previous case left enable at 0, so each case starts from fresh settings
    // and switches the GPU on again.
    ResetGPUSettings();
    GetGPUSettings().enable = 1;
    RecordingGL gl;
    FakeGLBinding binding(gl);
    binding.failAt = c.step;
    SetOpenGLBinding(&binding);
    MessageBoxRecorder boxes;
    platform::HeadlessWindowBackend backend;
    {
      // The inner scope ends the record and then the windows object before the surfaces are
      // counted below.
      YOpenGLWindows windows(backend);
      YWindowDrawer record;
      record.window.id = 7;
      windows.Attach(record);
      EXPECT_EQ(record.openGL, nullptr);
    }
    // Exactly one box per failure; the assert also guards the read of element 0 below.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    YString expected = YString::Literal(
        "Sorry, your system is out of GPU resources. The software will switch to CPU emulated mode. Please consider "
        "buying a modern graphics card. If this occurs commonly, use software settings to disable GPU acceleration "
        "permanently.\n\nInformation: ");
    expected.Append(YString::Literal(c.error));
    EXPECT_EQ(Printable(boxes.Texts()[0]), Printable(expected));
    EXPECT_EQ(GetGPUSettings().enable, 0);
    // Whichever step failed, no surface may stay alive.
    EXPECT_EQ(binding.liveSurfaces, 0);
    // Resources go while the binding is still set; it is a local of this iteration, so the global
    // pointer must be cleared before it dies.
    ReleaseAllOpenGLResources();
    SetOpenGLBinding(nullptr);
  }
  ResetGPUSettings();
}

}  // namespace
