#pragma once

#include <cstdint>

#include "plugin/parameters/YParameter.h"

// A heading in a plug-in's parameter list. The host rows of the parameters after it are named
// under it: a top-level header starts a section ("Band 1"), a sub-level header a path inside the
// current section ("Band 1 - Sub"), and an end marker that is top-level closes the section. A
// header has no host row of its own unless its flags ask for one.
class YSectionHeader : public YParameter {
 public:
  enum SectionFlagBits : std::uint8_t { TopLevel = 1 << 0, EndMarker = 1 << 1 };

  explicit YSectionHeader(std::uint8_t sectionFlags = TopLevel) : SectionFlags(sectionFlags) {
    SetFlags(HostRow, false);
  }

  std::int32_t GetKind() const override { return SectionHeader; }

  bool IsTopLevel() const { return (SectionFlags & TopLevel) != 0; }
  bool IsEndMarker() const { return (SectionFlags & EndMarker) != 0; }

  std::uint8_t SectionFlags;
};
