#pragma once

#include <cstdint>

#include "foundation/graphics/YSize.h"
#include "foundation/text/YString.h"

class YFont;

// A sequence of items for the layout: characters, each with its font, and inline objects of a size.
class YTextSource {
 public:
  virtual ~YTextSource() = default;

  virtual bool IsEnd() = 0;
  // The next item is a character, not an inline object.
  virtual bool IsCharacter() = 0;
  // The next character and its font; moves past it.
  virtual YFont* NextCharacter(char16_t& character) = 0;
  // The next inline object's size; moves past it.
  virtual YSize GetObjectSize() = 0;
  virtual void SetPosition(std::int32_t index) = 0;

  // The characters from the next item on up to the next inline object or change of font, without
  // moving: a layout measures them in one loop instead of calls for each. Empty (the default)
  // where the source hands out one character at a time.
  struct Run {
    // Latin-1 bytes or UTF-16 units, the other null.
    const char* bytes = nullptr;
    const char16_t* units = nullptr;
    std::int32_t count = 0;
    YFont* font = nullptr;
    char16_t operator[](std::int32_t index) const {
      return units != nullptr ? units[index] : static_cast<unsigned char>(bytes[index]);
    }
  };
  // Written in place: a run returned by value reaches the cursor through a copy that waits on
  // the stores just made.
  virtual void PeekRun(Run& run) { run = {}; }
  // Moves past characters of the run PeekRun gave.
  virtual void SkipCharacters(std::int32_t count) {
    char16_t character;
    for (std::int32_t i = 0; i < count; ++i) NextCharacter(character);
  }

  // With 0x10 the widest line broken only at line feeds, else the widest word.
  std::int32_t MeasureWidth(std::uint8_t flags);
  std::int32_t GetMaxWordWidth();
  // The narrowest width whose wrapped text is no higher than height; never below the widest word.
  std::int32_t GetWidthForHeight(std::int32_t height, std::uint8_t flags);
};

// One string in one font.
class YStringTextSource final : public YTextSource {
 public:
  YStringTextSource(const YString& text, YFont* font) : text(text), font(font) {}

  bool IsEnd() override { return position >= text.GetLength(); }
  bool IsCharacter() override { return true; }
  YFont* NextCharacter(char16_t& character) override { character = text[position++]; return font; }
  YSize GetObjectSize() override { return YSize{}; }
  void SetPosition(std::int32_t index) override { position = index; }
  void PeekRun(Run& run) override {
    const std::int32_t count = text.GetLength() - position;
    if (count <= 0) {
      run = {};
    } else if (const char* bytes = text.GetBorrowedText()) {
      run = {bytes + position, nullptr, count, font};
    } else {
      run = {nullptr, text.GetUnits() + position, count, font};
    }
  }
  void SkipCharacters(std::int32_t count) override { position += count; }

 private:
  const YString& text;
  YFont* font;
  std::int32_t position = 0;
};
