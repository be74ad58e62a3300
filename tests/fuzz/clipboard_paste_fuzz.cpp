// Pasted settings come from whatever another program put on the clipboard: any text must paste
// into a tree or raise a YException, and a failed paste must leave the tree as it was.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/system/YException.h"
#include "gui/windows/Clipboard.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "storage/tree/YXMLItem.h"

namespace {

// One window manager over records for the whole run; its clipboard is the input.
platform::HeadlessWindowBackend& Backend() {
  static platform::HeadlessWindowBackend* backend = [] {
    YWindows::SetGPUSettingsPath("/nonexistent/GPU.xml");
    static YWindowsModule module;
    auto owned = std::make_unique<platform::HeadlessWindowBackend>();
    platform::HeadlessWindowBackend* records = owned.get();
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::move(owned)));
    return records;
  }();
  return *backend;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::HeadlessWindowBackend& backend = Backend();
  // The first byte picks the form the text comes in.
  std::string text(reinterpret_cast<const char*>(data), size);
  backend.GetClipboard() = {};
  if (!text.empty() && (text[0] & 1) != 0)
    backend.GetClipboard().latin1 = text.substr(1);
  else
    backend.GetClipboard().utf8 = text;
  YXMLItem tree("current");
  tree.AddSubItem("kept")->AddSubItem("inner");
  YXMLItem before("current");
  before.Assign(tree);
  try {
    PasteSettingsFromClipboard(tree);
  } catch (const YException&) {
    if (tree.Compare(before) != 0) std::abort();
  }
  return 0;
}
