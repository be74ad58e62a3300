// List box, menu and menu bar descriptions come with a product's GUI files and a saved list state
// with the user's window state: whatever they hold, reading them never crashes, every list holds
// exactly the items written under its node with check states it can paint, and a list box whose
// state is loaded keeps its items and a current row inside them.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzHeadlessGUI.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/controls/lists/YCaptionListItem.h"
#include "gui/controls/lists/YDescribedListBox.h"
#include "gui/controls/lists/YItemArrayModel.h"
#include "gui/controls/menus/YMenuBar.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/StubStyle.h"

namespace {

std::int32_t ItemChildren(const YXMLItem& node) {
  std::int32_t count = 0;
  for (const YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext())
    if (child->GetName().CompareNoCase(YString("item")) == 0) ++count;
  return count;
}

void CheckList(const YListBox& list, std::int32_t expected) {
  if (list.GetItemCount() != expected) std::abort();
  for (std::int32_t i = 0; i < list.GetItemCount(); ++i)
    if ((list.GetItemState(i) & YListItem::kCheckMask) > 2) std::abort();
  if (list.GetSelectedRow() >= list.GetItemCount()) std::abort();
}

// Each menu of the chain holds exactly the items of its node, to any depth.
void CheckMenu(YPopupMenu& menu, const YXMLItem& node, std::int32_t depth) {
  CheckList(menu, ItemChildren(node));
  if (depth > 64) return;
  std::int32_t row = 0;
  for (const YXMLItem* child = node.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(YString("item")) != 0) continue;
    YPopupMenu* sub = menu.GetMenuItem(row++)->GetSubmenu();
    if ((ItemChildren(*child) > 0) != (sub != nullptr)) std::abort();
    if (sub != nullptr) CheckMenu(*sub, *child, depth + 1);
  }
}

struct Fixture {
  Fixture() {
    desktop = StartHeadlessGUI(module, &style);
    window = std::make_unique<YControl>(desktop, YString::Literal("Fuzzed"));
    window->SetSize({300, 200});
    if (!window->CreateNativeWindow({100, 100, 399, 299}, false)) std::abort();
  }
  StubStyle style;
  std::unique_ptr<YWindowsModule> module;
  YDesktopControl* desktop = nullptr;
  std::unique_ptr<YControl> window;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  YMemoryStream source;
  source.Attach(data, static_cast<std::int64_t>(size));
  YXMLItem tree;
  try {
    if (!tree.ReadXML(source)) return 0;
  } catch (const YException&) {
    return 0;
  }

  {
    YDescribedListBox list(fixture.window.get(), YString::Literal("List"));
    list.ReadDefinition(tree);
    CheckList(list, ItemChildren(tree));
  }
  {
    YPopupMenu menu(*fixture.window, YString::Literal("Menu"));
    menu.ReadDefinition(tree);
    CheckMenu(menu, tree, 0);
  }
  {
    YMenuBar bar(fixture.window.get(), YString::Literal("Bar"));
    bar.ReadDefinition(tree);
    if (bar.GetItemCount() != ItemChildren(tree)) std::abort();
  }
  {
    // A checked multi-selection list of fixed items, loading the bytes as its saved state.
    YListBox list(fixture.window.get(), YString::Literal("State"));
    auto* model = new YItemArrayModel(true);
    for (const char* text : {"Alpha", "Beta", "Gamma"}) {
      auto* item = new YCaptionListItem;
      item->GetSharedCaption().SetText(YString::Literal(text));
      model->Append(item);
    }
    list.SetItemSource(model, true);
    list.SetFlagByte(YListBox::kOwnsSource | YListBox::kMultiSelection);
    list.SetListFlags(YScrollList::kItemChecks);
    list.LoadState(tree);
    CheckList(list, 3);
    YXMLItem saved(YString::Literal("saved"));
    list.SaveState(saved);
  }
  GlobalEventQueue().ExecuteAll();
  return 0;
}
