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
  record.openGL = std::move(drawer);
  // The controls paint into the back buffer, which keeps its picture from frame to frame, and each
  // frame shows it whole: the window is painted by area whether or not it has a frame buffer.
  if (record.client != nullptr) record.client->BindOpenGLWindow(false);
}

bool YOpenGLWindows::Paint(YWindowDrawer& record, YWindowClient& client) {
  YDrawerOpenGL* drawer = record.openGL.get();
  if (drawer == nullptr) return false;
  const std::int32_t width = client.GetSurfaceWidth(), height = client.GetSurfaceHeight();
  YBitmap& backBuffer = record.backBuffer;
  if (backBuffer.GetWidth() != width || backBuffer.GetHeight() != height) {
    backBuffer.SetSize({width, height});
    client.InvalidateAll();
  }
  // A window whose context cannot be made current (its host's window is gone) paints in software.
  drawer->BeginFrame(YSize{width, height}, 1, 1);
  if (!drawer->IsInFrame()) return false;
  // Controls paint into the back buffer; the frame shows it whole, so the framebuffer's kept
  // picture is not relied on yet.
  client.PerformPaintDispatch(backBuffer);
  drawer->BitBlt(YRect{0, 0, width - 1, height - 1}, backBuffer, YPoint{0, 0}, 255, kPaintCopy);
  drawer->EndFrame(0);
  return true;
}

bool YOpenGLWindows::ReadPicture(YWindowDrawer& record, YBitmap& bitmap) {
  return record.openGL != nullptr && record.openGL->GetScreenShot(bitmap);
}
