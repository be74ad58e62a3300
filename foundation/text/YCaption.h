#pragma once

#include <cstdint>
#include <utility>

#include "foundation/memory/YSharedRef.h"
#include "foundation/text/YString.h"

// What a control, a menu item or a list item shows as its label: a text with its layout value.
// The window system adds icons and custom content to it.
struct YCaption {
  // Single line, vertically centred: the layout of value and item captions.
  static constexpr std::uint8_t kSingleLineCentred = 24;

  YString Text;
  std::uint8_t Alignment = 0;
  // An index into the style's colours; -1 keeps the caption's own colour.
  std::int32_t ColorIndex = -1;
  // An index into the style's fonts; -1 keeps the font of whoever draws the caption.
  std::int32_t FontIndex = -1;

  const YString& GetText() const { return Text; }
};

// A shared reference to a caption: copies share one caption, writing through Edit copies a
// shared one first, and the last reference deletes it.
class YCaptionRef : public YSharedRef<YCaption> {
 public:
  YCaptionRef() : YSharedRef(std::in_place) {}
  YCaptionRef(YString text, std::uint8_t alignment)
      : YSharedRef(std::in_place, YCaption{std::move(text), alignment}) {}
  // Borrows a constant text (a table entry) that lives as long as the program.
  YCaptionRef(const char* text, std::uint8_t alignment) : YCaptionRef(YString::Literal(text), alignment) {}
  YCaptionRef(const YCaptionRef&) = default;

  const YString& GetText() const { return Get().Text; }
  std::uint8_t GetAlignment() const { return Get().Alignment; }
};
