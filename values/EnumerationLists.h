#pragma once

#include <cstdint>

#include "foundation/text/YKeywordTable.h"
#include "foundation/text/YString.h"

// One fixed list of names that an enumeration value chooses from: N indices, the names of the
// first of them, and the index that an empty or unknown name gives.
struct YEnumList {
  // The value type of the GUI description language that creates it; empty for lists that only
  // code creates.
  const char* typeName;
  std::int32_t count;
  std::int32_t fallback;
  // The index of a name (case and accents ignored), or -1.
  std::int32_t (*find)(const YString& name);
  // The name of an index; empty for an index without one.
  const char* (*name)(std::int32_t index);
};

// The enumerations of the GUI description language and the tuner's detection mode. The lists
// shared with stored settings (icons, fonts, caption types ...) are the foundation vocabularies;
// the names of every list are stored forms: never reorder or respell them.
namespace EnumerationLists {

// "stdbitmap": the five standard message symbols.
extern YKeywordTable<5> BitmapNames;
// "stdcursor": the names of the first 14 of the 16 cursor shapes.
extern YKeywordTable<14> CursorNames;
// "stdcolor".
extern YKeywordTable<5> ColorNames;
// "language".
extern YKeywordTable<142> LanguageNames;
// "country".
extern YKeywordTable<241> CountryNames;
// "controltype" of controls and its typed value: the look kind the style paints.
extern YKeywordTable<25> ControlTypeNames;
// "modalvalue": a window's modal result.
extern YKeywordTable<5> ModalValueNames;

extern const YEnumList StandardIcon;
extern const YEnumList StandardBitmap;
extern const YEnumList StandardCursor;
extern const YEnumList StandardFont;
extern const YEnumList StandardColor;
extern const YEnumList HorizontalObjectLayout;
extern const YEnumList VerticalObjectLayout;
extern const YEnumList Language;
extern const YEnumList Country;
extern const YEnumList ThreadPriority;
extern const YEnumList ControlType;
extern const YEnumList CaptionType;
extern const YEnumList ModalValue;
extern const YEnumList CheckBoxState;
// The tuner's pitch-detection mode.
extern const YEnumList PitchDetectionMode;
// A signal generator's sample analysis; unknown names give the last, "Accurate by pitch".
extern const YEnumList HarmonicDetectionMode;

constexpr std::int32_t kDescriptionListCount = 14;
// The lists of the description language, "stdicon" to "checkboxstate".
extern const YEnumList* const DescriptionLists[kDescriptionListCount];
// The description list of a value type (case ignored), or null.
const YEnumList* FindDescriptionList(const YString& typeName);

}  // namespace EnumerationLists
