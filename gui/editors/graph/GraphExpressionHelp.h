#pragma once

#include "foundation/text/YString.h"

// The help of the expression language, in help mark-up: the text the library registers as
// "F_Expressions", which every help about a typed formula ends with.
extern const char kExpressionLanguageHelp[];

// The expression evaluator's help: what it does, then the text registered as "F_Expressions"
// (nothing more while none is).
YString GraphExpressionHelp();
