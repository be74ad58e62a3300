/*
 * Serves a font request with a face and measures text through it. Assign searches the built-in
 * fonts, then the system's, and takes a reference to a shared face, which Clear gives back. The
 * measuring methods add up the glyph advances of that face, while extents and turned masks go
 * through the text layout. A static initialiser hands the engine's start and stop to
 * FontLibraryUsers, so the module count drives them.
 */
#include "gui/drawing/fonts/YFont.h"

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/streams/YStream.h"
#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "gui/drawing/fonts/FontLibraryUsers.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/fonts/YTextSource.h"
#include "gui/drawing/images/YAlphaMask.h"

namespace {

// The engine changes only when modules come and go, which the module registry serialises.
std::int32_t engineUsers = 0;

char16_t CharacterAsShown(char16_t character, bool upperCase) {
  // The small letters lie 32 above the capitals: q (113) becomes Q (81). Letters outside a to z,
  // accented ones included, stay as they are.
  return upperCase && character >= u'a' && character <= u'z' ? static_cast<char16_t>(character - 32) : character;
}

// The first module starts the engine, the last stops it once its worker pools are gone.
const bool engineStepsInstalled = [] {
  FontLibraryUsers::SetSteps(&YFont::StartFontEngine, &YFont::StopFontEngine);
  return true;
}();

}  // namespace

YFont::~YFont() { Clear(); }

void YFont::StartFontEngine() {
  if (engineUsers++ == 0) {
    try {
      YFontFace::StartLibrary();
    } catch (...) {
      // A failed start is not counted, so a later one tries the library again.
      --engineUsers;
      throw;
    }
  }
}

void YFont::StopFontEngine() {
  // A stop without a start is ignored, which keeps the count from going below zero.
  if (engineUsers <= 0 || --engineUsers > 0) return;
  DeleteSystemFonts();
  DeleteBuiltInFonts();
  YFontFace::StopLibrary();
}

std::int32_t YFont::GetEngineUsers() { return engineUsers; }

void YFont::Assign(const YFontRequest& request) {
  // Without a face even an equal request goes through the search again.
  if (Face != nullptr && request.Bold == Bold && request.Italic == Italic && std::fabs(request.Height - Height) < 1e-10 &&
      std::fabs(request.Width - Width) < 1e-10 && request.Family.CompareNoCase(Family) == 0 &&
      request.AllowOtherStyle == AllowOtherStyle) {
    return;
  }
  YFontDescription description;
  if (const YFontDescription* builtIn = FindBuiltInFont(request.Family, request.Bold, request.Italic, request.AllowOtherStyle)) {
    description = *builtIn;
  } else {
    FindSystemFont(request.Family, request.Bold, request.Italic, request.AllowOtherStyle, description);
  }
  // The entry found may have other styles, from AllowOtherStyle or a fallback face. Passing on the
  // requested ones makes the face synthesise what its file lacks.
  description.Bold = request.Bold;
  description.Italic = request.Italic;
  // Taken before the old face is let go: when this throws, the font still has its old face and
  // request.
  YFontFace* face = YFontFace::Acquire(description, request.Height, request.Width);
  // Only a request that got its face is the font's: a refused one, asked again, goes to Acquire.
  static_cast<YFontRequest&>(*this) = request;
  Clear();
  Face = face;
}

void YFont::LoadFromMemory(YStream& stream, bool bold, bool italic, double height, double width) {
  Clear();
  Face = new YFontFace();
  YMemoryStream& copy = Face->GetFileCopy();
  try {
    stream.Seek(0, 0);
    std::vector<std::uint8_t> bytes(64 * 1024);
    for (;;) {
      const std::int64_t read = stream.Read(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      if (read <= 0) break;
      copy.Write(bytes.data(), read);
    }
    // The face reads its glyphs from this copy, so the whole stream must be in it before the face
    // is opened.
    Face->OpenMemoryFace(copy.GetData(), copy.GetSize());
    Face->ApplySyntheticStyles(bold, italic);
    Face->SetSize(height, width);
  } catch (const YException&) {
    // Empty after a refused size too: it would draw at whatever size FreeType was left at.
    Face->CloseFile();
    throw;
  }
}

void YFont::Clear() {
  Guarded("YFont::Clear", [this] {
    if (Face == nullptr) return;
    YFontFace* face = Face;
    // Cleared before the release, so the font holds no stale pointer if that throws.
    Face = nullptr;
    face->Release();
  });
}

void YFont::SetFace(YFontFace* face) {
  Clear();
  Face = face;
}

std::int32_t YFont::GetCharacterWidth(char16_t character) const {
  if (Face == nullptr) return 0;
  // Both terms are 64ths of a pixel and the sum is cut to whole pixels: 400 + 20 gives 6.
  return (Face->GetGlyph(CharacterAsShown(character, UpperCase))->AdvanceX + LetterSpacing) / 64;
}

std::int32_t YFont::GetTextWidth(const YString& text) const {
  std::int32_t width = 0;
  // Adds widths already cut to whole pixels, as the wrapping methods do, so their results agree.
  // Control characters are measured here too.
  for (std::int32_t i = 0; i < text.GetLength(); ++i) width += GetCharacterWidth(text[i]);
  return width;
}

// Stops before a line feed or the first character that does not fit. Other control characters
// except the tab count in the length but add no width. At 6 pixels a character and maxWidth 20,
// "abcd" gives length 3 and width 18.
std::int32_t YFont::GetFittingLength(const YString& text, std::int32_t maxWidth, std::int32_t* width) const {
  std::int32_t total = 0, index = 0;
  for (; index < text.GetLength(); ++index) {
    const char16_t character = text[index];
    if (character == u'\n') break;
    if (character < 32 && character != u'\t') continue;
    const std::int32_t next = total + GetCharacterWidth(character);
    if (next > maxWidth) break;
    total = next;
  }
  if (width != nullptr) *width = total;
  return index;
}

// Breaks after the last blank, tab or control character that fits. At 6 pixels a character and
// maxWidth 26, "ab cd" overflows at d, so the length is 3, blank included, and the width 12,
// without it.
std::int32_t YFont::GetWordWrapLength(const YString& text, std::int32_t maxWidth, std::int32_t* width) const {
  std::int32_t total = 0, index = 0;
  // Just after the last break character, and the width before it.
  std::int32_t breakIndex = -1, breakWidth = 0;
  bool overflowed = false;
  for (; index < text.GetLength(); ++index) {
    const char16_t character = text[index];
    if (character == u'\n') {
      breakIndex = index + 1;
      breakWidth = total;
      // A line feed ends the line as an overflow does, so the break just noted is returned: the
      // length includes it, the width does not.
      overflowed = true;
      break;
    }
    if (character < 32 && character != u'\t') {
      breakIndex = index + 1;
      breakWidth = total;
      continue;
    }
    const std::int32_t next = total + GetCharacterWidth(character);
    if (next > maxWidth) {
      overflowed = true;
      break;
    }
    if (character == u' ' || character == u'\t') {
      breakIndex = index + 1;
      breakWidth = total;
    }
    total = next;
  }
  // Either all the text fits or the line has no break: a word too wide is cut before the character
  // that overflows. The length is 0 when not even the first one fits.
  if (!overflowed || breakIndex < 0) {
    if (width != nullptr) *width = total;
    return index;
  }
  if (width != nullptr) *width = breakWidth;
  return breakIndex;
}

YSize YFont::GetTextExtent(const YString& text) {
  YStringTextSource source(text, this);
  YTextLayout layout;
  YTextLayout::Begin(layout, YRect{0, 0, 2147483645, 2147483645}, &source, 0);
  return YSize{layout.GetWidest(), layout.GetTotalHeight()};
}

void YFont::RenderTextToMask(const YString& text, YAlphaMask& mask, bool counterClockwise) {
  const YSize extent = GetTextExtent(text);
  YAlphaMask flat;
  flat.SetSize(extent);
  // Without coverage there is nothing to turn, and the caller's mask must not keep an earlier
  // text.
  if (flat.GetCoverage() == nullptr) {
    mask.Clear();
    return;
  }
  flat.Fill(0);
  flat.DrawText(YRect{0, 0, extent.width - 1, extent.height - 1}, text, *this,
                kLayoutSingleLine | kLayoutVerticalCentre | kLayoutCentre, 255);
  if (counterClockwise) {
    flat.CopyRotatedLeft(mask);
  } else {
    flat.CopyRotatedRight(mask);
  }
}
