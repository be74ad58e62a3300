#include "gui/windows/YOpenGLWindows.h"

#include "foundation/system/MessageBox.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/opengl/OpenGLProcess.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowClient.h"
#include "gui/windows/YWindowDrawer.h"

YOpenGLWindows::~YOpenGLWindows() {
  if (binding == nullptr) return;
  if (OpenGLProcess().binding == binding.get()) {
    ReleaseAllOpenGLResources();
    SetOpenGLBinding(nullptr);
  }
}

void YOpenGLWindows::SwitchOff(const YString& reason) {
  GetGPUSettings().enable = 0;
  ShowMessageBox(reason);
}

bool YOpenGLWindows::Prepare() {
  if (GetGPUSettings().enable == 0 || unavailable) return false;
  if (binding == nullptr) {
    binding = platform::CreateGLBindingFor(backend);
    if (binding == nullptr) {
      unavailable = true;
      return false;
    }
    SetOpenGLBinding(binding.get());
  }
  YString error;
  if (PrepareOpenGLConfiguration(error)) return true;
  SwitchOff(error);
  return false;
}

void YOpenGLWindows::Attach(YWindowDrawer& record) {
  auto drawer = std::make_unique<YDrawerOpenGL>();
  if (!drawer->CreateContext(record.window.id)) {
    YString warning = YString::Literal(
        "Sorry, your system is out of GPU resources. The software will switch to CPU emulated mode. Please consider "
        "buying a modern graphics card. If this occurs commonly, use software settings to disable GPU acceleration "
        "permanently.\n\nInformation: ");
    warning.Append(drawer->GetLastError());
    SwitchOff(warning);
    return;
  }
  drawer->SetUpWindow(GetGPUSettings().enable);
  // Controls painted through the drawer show what the software drawer paints.
  drawer->SetExactInSoftware(true);
  record.openGL = std::move(drawer);
  // Into the back buffer or through the drawer into its target, the controls' picture is kept from
  // frame to frame: the window is painted by area, and whole after its target lost the picture.
  if (record.client != nullptr) record.client->BindOpenGLWindow(false);
}

std::atomic<bool>& YOpenGLWindows::DrawControlsThroughOpenGL() {
  static std::atomic<bool> on{true};
  return on;
}

bool YOpenGLWindows::PaintThroughDrawer(YDrawerOpenGL& drawer, YWindowClient& client, const YRegion& area,
                                        bool kept) {
  if (!DrawControlsThroughOpenGL().load(std::memory_order_relaxed)) return false;
  // A target without the last picture is painted whole.
  if (!client.CanPaintThroughDrawer()) return false;
  client.PaintThroughDrawer(drawer, !kept);
  if (kept)
    drawer.EndFrame(0, area);
  else
    drawer.EndFrame(0);
  return true;
}

bool YOpenGLWindows::Paint(YWindowDrawer& record, YWindowClient& client, const YRegion& area) {
  YDrawerOpenGL* drawer = record.openGL.get();
  if (drawer == nullptr) return false;
  const std::int32_t width = client.GetSurfaceWidth(), height = client.GetSurfaceHeight();
  // A window whose context cannot be made current (its host's window is gone) paints in software.
  const bool kept = drawer->BeginFrame(YSize{width, height}, 1, 1, true);
  if (!drawer->IsInFrame()) return false;
  YBitmap& backBuffer = record.backBuffer;
  if (PaintThroughDrawer(*drawer, client, area, kept)) {
    // Should the switch go off, the back buffer starts again from a whole paint.
    backBuffer.SetSize({0, 0});
    return true;
  }
  bool whole = !kept;
  if (backBuffer.GetWidth() != width || backBuffer.GetHeight() != height) {
    backBuffer.SetSize({width, height});
    client.InvalidateAll();
    whole = true;
  }
  // Controls paint into the back buffer, which keeps their pixels; only what they changed goes to
  // the texture and the window.
  client.PerformPaintDispatch(backBuffer);
  drawer->PaintPicture(backBuffer, area, whole);
  if (whole)
    drawer->EndFrame(0);
  else
    drawer->EndFrame(0, area);
  return true;
}

void YOpenGLWindows::NoteWindowSize(YWindowDrawer& record, std::int32_t width, std::int32_t height) {
  if (record.openGL != nullptr) record.openGL->NoteWindowSize(YSize{width, height});
}

bool YOpenGLWindows::ReadPicture(YWindowDrawer& record, YBitmap& bitmap) {
  return record.openGL != nullptr && record.openGL->GetScreenShot(bitmap);
}
