#pragma once

#include <cstdint>

#include "foundation/graphics/YSize.h"
#include "foundation/text/YString.h"
#include "gui/drawing/fonts/YFontDescription.h"

class YAlphaMask;
class YFontFace;
class YStream;

// What a font is asked for.
struct YFontRequest {
  YString Family;
  bool Bold = false;
  bool Italic = false;
  bool AllowOtherStyle = false;
  double Height = 0;
  double Width = 0;
};

// A font as styles, controls and painters hold it: the request it was last assigned, per-font
// spacing and the shared face that serves it. A font without face measures 0 and draws nothing.
class YFont : public YFontRequest {
 public:
  YFont() = default;
  YFont(const YFont&) = delete;
  YFont& operator=(const YFont&) = delete;
  virtual ~YFont();

  // The first start opens the font library; the last stop deletes every face and the system font
  // list, and closes the library.
  static void StartFontEngine();
  static void StopFontEngine();
  static std::int32_t GetEngineUsers();

  // Keeps the previous face when the request cannot be served; the request is taken all the same.
  void Assign(const YFontRequest& request);
  // A private face from a font file in the stream. On failure the font keeps an empty face that
  // measures and draws nothing.
  void LoadFromMemory(YStream& stream, bool bold, bool italic, double height, double width);
  void Clear();

  YFontFace* GetFace() const { return Face; }
  // The width of one character in pixels, a to z as A to Z with UpperCase.
  std::int32_t GetCharacterWidth(char16_t character) const;
  std::int32_t GetTextWidth(const YString& text) const;
  std::int32_t GetFittingLength(const YString& text, std::int32_t maxWidth, std::int32_t* width) const;
  std::int32_t GetWordWrapLength(const YString& text, std::int32_t maxWidth, std::int32_t* width) const;
  // The widest line and the height of all lines; lines break only at line feeds.
  YSize GetTextExtent(const YString& text);
  // The first line as a quarter-turned mask: counter-clockwise reads bottom to top.
  void RenderTextToMask(const YString& text, YAlphaMask& mask, bool counterClockwise);

  // The system font list.
  static void EnsureSystemFonts();
  static void ReScanSystemFonts();
  // Scans the installed fonts on the calling thread, at most once an engine run, from the cache
  // alone (a file the cache lacks drops it): the next EnsureSystemFonts takes the list when the
  // scan has ended, else scans itself. Touches no FreeType face, so any thread may run it.
  static void ScanSystemFontsAhead();
  static void FindSystemFont(const YString& family, bool bold, bool italic, bool allowOtherStyle,
                             YFontDescription& description);
  static void SortSystemFonts();
  static void DeleteSystemFonts();
  static std::int32_t GetSystemFontCount();
  static const YFontDescription& GetSystemFont(std::int32_t index);
  // The fonts compiled into the program ("font/<file>" resources of the process's resource store),
  // described at the first search of an engine run: they serve a request before the system's, and
  // before the system's fallback faces. Null when none has the family (with the styles, or any
  // with allowOtherStyle); the entry lives until the engine stops.
  static const YFontDescription* FindBuiltInFont(const YString& family, bool bold, bool italic, bool allowOtherStyle);
  static void DeleteBuiltInFonts();

  std::int32_t LetterSpacing = 0;
  std::int32_t BaselineShift = 0;
  std::int32_t LineGap = 0;
  bool UpperCase = false;

 protected:
  // Tests give a font a face of their own making; the font takes its reference.
  void SetFace(YFontFace* face);

 private:
  YFontFace* Face = nullptr;
};
