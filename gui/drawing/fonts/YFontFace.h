#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/threads/YCriticalSection.h"
#include "gui/drawing/fonts/YFontDescription.h"
#include "gui/drawing/fonts/YGlyph.h"

struct FT_SizeRec_;
struct YSharedFreeTypeFace;

// One font file opened at one size, with its metrics and its rendered glyphs. Faces of installed
// files are shared through one process-wide list; a face made from memory belongs to one font.
// The list, every count change and every FreeType face made or freed are under one lock, and each
// face fills its glyph records under its own, so fonts on any thread may acquire, draw with and release the shared faces. The shared
// faces of one font's bytes render through one FreeType face, each with a size and synthetic
// styles of its own, so the auto-hinter (which works before the slant) analyses that font once
// whatever the sizes and styles; the FreeType face's own lock puts its renders one at a time.
class YFontFace : public YFontDescription {
 public:
  // The FreeType size call, replaceable so that refusals can be tested: returns FreeType's error
  // and the resulting line height in 26.6.
  using CharSizeCall = std::int32_t (*)(FT_FaceRec_* face, std::int64_t width, std::int64_t height,
                                        std::int64_t& lineHeight);

  YFontFace();
  YFontFace(const YFontFace&) = delete;
  YFontFace& operator=(const YFontFace&) = delete;
  ~YFontFace() override;

  // A shared face of that file (or compiled-in bytes), styles and size, holding one more reference.
  static YFontFace* Acquire(const YFontDescription& description, double height, double width);
  // A face that is not shared is deleted at once; a shared one when its last holder releases it,
  // unless unused faces are kept.
  void Release();
  // While one keep is in force, a shared face nobody holds stays open with its rendered glyphs for
  // the next request of it (an editor opened again); ending the last keep deletes those faces.
  static void KeepUnusedFaces();
  static void StopKeepingUnusedFaces();

  // Opens the face over the file's bytes, read once while the engine runs and shared by every face
  // of that file (a face per size and style of it).
  void LoadFile(const YString& path);
  // Opens the face from the file copy, which must hold the data.
  void OpenMemoryFace(const void* data, std::int64_t size);
  // Gives a face that lacks the wanted styles slanted or widened glyphs.
  void ApplySyntheticStyles(bool bold, bool italic);
  // Negative sizes are pixel sizes. A refused size is retried at 0.9 times the height until it
  // falls to 1.0, then raises "Unable to accept required font size." with the face as it was.
  // Height and the metrics are those of the size FreeType took: the lowered height, or for a face
  // of fixed sizes the strike's.
  void SetSize(double height, double width);
  // Loaded on first use; the record stays valid while the face lives. Without a FreeType face
  // every record not defined is empty.
  const YGlyph* GetGlyph(char16_t character) {
    if (const YGlyph* glyph = FindLoadedGlyph(character)) return glyph;
    return LoadGlyphRecord(character);
  }
  // The first 256 records are read in place, without a call: the layout asks once a character.
  // Null for any other character and for a record not loaded yet.
  const YGlyph* FindLoadedGlyph(char16_t character) const {
    if (character < 256 && directGlyphs[character].Loaded.load(std::memory_order_acquire)) return &directGlyphs[character];
    return nullptr;
  }
  // A record filled by hand, for faces made without a file.
  YGlyph& DefineGlyph(char16_t character);
  void LoadGlyph(char16_t character, YGlyph& glyph);

  bool IsOpen() const { return face != nullptr; }
  bool IsShared() const { return Shared; }
  std::int32_t GetReferenceCount() const { return references.load(); }
  YMemoryStream& GetFileCopy() { return fileCopy; }
  // Closes the FreeType face and frees the file copy.
  void CloseFile();
  // How many font files LoadFile read so far.
  static std::int32_t GetReadFileCount();

  static void SetCharSizeCall(CharSizeCall call);
  // Deletes every shared face, for the engine's stop.
  static void DeleteSharedFaces();
  static std::int32_t GetSharedFaceCount();
  // How many FreeType faces the shared faces render through.
  static std::int32_t GetFreeTypeFaceCount();
  // Opens a file in FreeType only to describe it; false when FreeType cannot open it.
  static bool DescribeFile(const YString& path, YFontDescription& description);
  // The same for font bytes that outlive every face made over them, which the description then
  // holds in place.
  static bool DescribeMemory(const std::uint8_t* data, std::int64_t size, YFontDescription& description);
  // How many files DescribeFile opened so far.
  static std::int32_t GetDescribedFileCount();
  static void StartLibrary();
  static void StopLibrary();

  double Height = 0;
  double Width = 0;
  std::int32_t Ascent = 0;
  std::int32_t Descent = 0;
  std::int32_t LineHeight = 0;

 private:
  static void RenderGlyph(FT_FaceRec_* face, char16_t character, YGlyph& glyph);
  const YGlyph* LoadGlyphRecord(char16_t character);
  // Opens this shared face over the bytes through the FreeType face of those bytes (made when it
  // is the first), with a size and synthetic styles of its own.
  void OpenSharedFace(const void* data, std::int64_t size, bool bold, bool italic);
  // Lets go of the FreeType face (or this face's part of a shared one), keeping the bytes.
  void CloseFreeTypeFace();

  std::atomic<std::int32_t> references{0};
  bool Shared = false;
  // The styles a shared face was asked for: its own flags, the file's with the synthetic ones, can
  // hold more (a plain request of a bold file), so the list matches requests on these.
  bool requestedBold = false;
  bool requestedItalic = false;
  // Likewise the size asked, which a refusal lowers in Height.
  double requestedHeight = 0;
  double requestedWidth = 0;
  FT_FaceRec_* face = nullptr;
  // Set for a shared face: the FreeType face it renders through, its own size on it and the
  // slant or widening of its synthetic styles (xx, xy, yx, yy in 16.16), set before each render.
  YSharedFreeTypeFace* freeTypeShare = nullptr;
  FT_SizeRec_* ownSize = nullptr;
  bool synthetic = false;
  std::int64_t syntheticMatrix[4] = {};
  YCriticalSection glyphLock;
  YMemoryStream fileCopy;
  // The bytes of the file LoadFile opened, shared with the process's other faces of it.
  std::shared_ptr<const std::vector<std::uint8_t>> fileBytes;
  YGlyph directGlyphs[256];
  YGlyphHash glyphHash;
};
