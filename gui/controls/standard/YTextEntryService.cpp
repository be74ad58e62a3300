/*
 * Keeps one global pointer to the text entry service, which it doesn't own.
 */
#include "gui/controls/standard/YTextEntryService.h"

namespace {

YTextEntryService* installed = nullptr;

}  // namespace

YTextEntryService* GetTextEntryService() { return installed; }

void SetTextEntryService(YTextEntryService* service) { installed = service; }
