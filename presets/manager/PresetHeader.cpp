/*
 * Asks for a preset's name and information and writes them to its item, through the installed
 * asker or else the edit dialog. Beside that it keeps the current header request in a plain global
 * that scopes set and put back.
 */
#include "presets/manager/PresetHeader.h"

#include "foundation/text/YFormatter.h"
#include "gui/controls/dialogs/EditDialogs.h"
#include "storage/tree/YXMLItem.h"

namespace {

bool AskWithDialog(YControl* parent, YString& name, YString& information) {
  return ShowEditDialogWithInfo(parent, YString::Literal("Enter the name of the new preset"), name,
                                YString::Literal("Information"), information, true, nullptr, false);
}

YPresetNameAsker installedAsker = nullptr;
const YPresetHeaderRequest* currentRequest = nullptr;

}  // namespace

YPresetNameAsker SetPresetNameAsker(YPresetNameAsker asker) {
  const YPresetNameAsker previous = installedAsker;
  installedAsker = asker;
  return previous;
}

bool StorePresetHeader(YXMLItem& item, std::int32_t count, YControl* parent, bool quiet, const YString& name) {
  if (quiet) return true;
  YString proposed = name;
  if (proposed.IsEmpty()) {
    proposed = YString::Literal("Preset ");
    // A count of 4 proposes "Preset 5"; the sum is made in 64 bits so that the largest count can't
    // overflow.
    proposed.Append(FormatInteger(std::int64_t{count} + 1, 10, 0, u' '));
  }
  YString information = item.GetAttributeString(YHashedName("info"), YString());
  const YPresetNameAsker ask = installedAsker != nullptr ? installedAsker : &AskWithDialog;
  do {
    // Both texts are passed by reference, so information typed beside an empty name is still there
    // when the question comes again.
    if (!ask(parent, proposed, information)) return false;
  } while (proposed.IsEmpty());
  item.SetAttributeString(YHashedName("name"), proposed);
  item.SetAttributeString(YHashedName("info"), information);
  return true;
}

YPresetHeaderScope::YPresetHeaderScope(const YPresetHeaderRequest& request) : previous(currentRequest) {
  // Only the address is kept: the request must outlive the scope.
  currentRequest = &request;
}

// Scopes must end in the reverse order of their opening, or an ended request would become current
// again.
YPresetHeaderScope::~YPresetHeaderScope() { currentRequest = previous; }

const YPresetHeaderRequest* YPresetHeaderScope::Current() { return currentRequest; }
