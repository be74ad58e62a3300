#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

struct FT_FaceRec_;
struct YStoreContext;

// One font file: where it lies, the face name that requests match and its styles.
class YFontDescription {
 public:
  virtual ~YFontDescription() = default;

  // The family name, followed by a blank and the style name unless that is empty or, ignoring
  // case, "regular", "italic" or "bold". Raises "Invalid font family name." for a face without one.
  void FillFromFace(FT_FaceRec_* face);
  // Saves or loads the attributes "Path", "Face", "I" and "B" of one "Font" item.
  void Store(YStoreContext& context);

  // The file, or for a font compiled into the program the name of its resource.
  YString Path;
  // A font compiled into the program: its bytes, read in place; null for a file.
  const std::uint8_t* Data = nullptr;
  std::int64_t DataSize = 0;
  YString FaceName;
  bool Italic = false;
  bool Bold = false;
};
