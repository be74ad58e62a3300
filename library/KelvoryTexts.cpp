// The texts the library registers by name for the help of every layer.

#include "foundation/system/YLibraryGlobals.h"
#include "gui/editors/graph/GraphExpressionHelp.h"

namespace {

constinit const YEmbeddedText kTexts[] = {
    {"F_Expressions", kExpressionLanguageHelp},
    {nullptr, nullptr},
};

// Before any host call, so the first start stores them.
struct Registration {
  Registration() { YLibraryGlobals::SetEmbeddedTexts(kTexts); }
} registration;

}  // namespace
