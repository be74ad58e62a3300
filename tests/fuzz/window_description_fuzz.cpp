// A window description comes from a skin or a user's file: whatever XML it is, reading it into a
// window either succeeds or raises a YException, the window then lays out (or raises one: a plain
// control asked to be plastic cannot measure) with every control at a size of at least 0, and it
// goes with everything it built.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzHeadlessGUI.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/controls/description/DescribedValueCreators.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/description/DescriptionCreators.h"
#include "tests/support/StubStyle.h"

namespace {

struct Fixture {
  Fixture() {
    desktop = StartHeadlessGUI(module, &style);
    DescribedValueCreators::Install();
  }

  StubStyle style;
  std::unique_ptr<YWindowsModule> module;
  YDesktopControl* desktop = nullptr;
  InstalledElementCreators creators;
};

void CheckSizes(const YControl& control) {
  FuzzCheck(control.GetSize().width >= 0 && control.GetSize().height >= 0);
  for (const YControl* child : control.GetChildren()) CheckSizes(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  YXMLItem description;
  YMemoryStream stream;
  stream.Attach(data, static_cast<std::int64_t>(size));
  try {
    description.ReadXML(stream);
  } catch (const YException&) {
    return 0;
  }
  auto window = std::make_unique<YControl>(fixture.desktop, YString::Literal("Described"));
  window->SetSize({400, 300});
  try {
    window->ReadDefinition(description);
  } catch (const YException&) {
    // What was built before the failure is the window's, and is laid out and destroyed with it.
  }
  try {
    window->LayoutWindow();
  } catch (const YException&) {
    return 0;
  }
  CheckSizes(*window);
  return 0;
}
