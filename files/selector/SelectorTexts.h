#pragma once

#include "foundation/text/YCaption.h"
#include "foundation/text/YHashedName.h"
#include "foundation/text/YString.h"

// The short forms the selector's windows and commands write their fixed texts and keys with.
namespace selector_texts {

inline YString Literal(const char* text) { return YString::Literal(text); }
// A button's or label's one-line centred caption.
inline YCaptionRef TextCaption(const char* text) { return YCaptionRef(text, YCaption::kSingleLineCentred); }
inline YHashedName Key(const char* name) { return YHashedName(YString::Literal(name)); }

}  // namespace selector_texts
