// Splitter, tab set, tree and zoomer descriptions and saved states come from skins, presets and
// state files. The first byte picks the control; the rest is XML whose first child, when there is
// one, is also loaded as saved state. Reading and loading either succeed or raise a YException,
// and the control keeps its limits: grid counts of at most 256, a selection inside the tabs, a
// zoom window of finite numbers inside its range, sizes of at least 0 after a layout.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzHeadlessGUI.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/controls/lists/YTreeControlElement.h"
#include "gui/controls/standard/YSplitter.h"
#include "gui/controls/standard/YTabSet.h"
#include "gui/controls/standard/YZoomer.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/StubStyle.h"

namespace {

struct Fixture {
  Fixture() { desktop = StartHeadlessGUI(module, &style); }

  StubStyle style;
  std::unique_ptr<YWindowsModule> module;
  YDesktopControl* desktop = nullptr;
};

void CheckSizes(const YControl& control) {
  FuzzCheck(control.GetSize().width >= 0 && control.GetSize().height >= 0);
  for (const YControl* child : control.GetChildren()) CheckSizes(*child);
}

void CheckLimits(YControl& control, std::uint8_t kind) {
  if (kind == 0) {
    auto& splitter = static_cast<YSplitter&>(control);
    FuzzCheck(splitter.GetColumnCount() <= YSplitter::kMaximalCount && splitter.GetRowCount() <= YSplitter::kMaximalCount);
  } else if (kind == 1) {
    auto& tabs = static_cast<YTabSet&>(control);
    FuzzCheck(tabs.GetSelectedTab() >= 0 && tabs.GetSelectedTab() <= std::max(tabs.GetTabCount() - 1, 0));
    FuzzCheck(tabs.GetScrollOffset() >= 0);
  } else if (kind == 3) {
    auto& zoomer = static_cast<YZoomer&>(control);
    const double position = zoomer.GetScrollPosition();
    const double page = zoomer.GetPage();
    FuzzCheck(std::isfinite(position) && std::isfinite(page) && page >= zoomer.GetMinimalPage());
    FuzzCheck(position >= zoomer.GetMinimum());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  if (size < 1) return 0;
  const std::uint8_t kind = data[0] % 4;
  YXMLItem description;
  YMemoryStream stream;
  stream.Attach(data + 1, static_cast<std::int64_t>(size - 1));
  try {
    description.ReadXML(stream);
  } catch (const YException&) {
    return 0;
  }
  auto window = std::make_unique<YControl>(fixture.desktop, YString::Literal("Window"));
  window->SetSize({400, 300});
  const YString name = YString::Literal("Fuzzed");
  YControl* control = kind == 0   ? static_cast<YControl*>(new YSplitter(window.get(), name, false))
                      : kind == 1 ? static_cast<YControl*>(new YTabSet(window.get(), name, true))
                      : kind == 2 ? static_cast<YControl*>(new YTreeControlElement(window.get(), name))
                                  : static_cast<YControl*>(new YZoomer(window.get(), name));
  window->SetClientControl(control);
  try {
    control->ReadDefinition(description);
  } catch (const YException&) {
  }
  if (kind == 3 && static_cast<YZoomer*>(control)->GetBar() == nullptr) return 0;
  CheckLimits(*control, kind);
  if (YXMLItem* state = description.GetFirstSubItem()) {
    try {
      control->LoadState(*state);
    } catch (const YException&) {
    }
    CheckLimits(*control, kind);
  }
  try {
    window->LayoutWindow();
  } catch (const YException&) {
    return 0;
  }
  CheckLimits(*control, kind);
  CheckSizes(*window);
  return 0;
}
