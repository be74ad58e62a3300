// The one unit that talks to FreeType.
#include "gui/drawing/fonts/YFontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/system/YException.h"
#include "foundation/text/YUTF8Codec.h"
#include "foundation/threads/YLocker.h"
#include "gui/drawing/fonts/GlyphCoverage.h"
#include "storage/files/YFileStream.h"

namespace {

// Null until StartLibrary succeeds and again after StopLibrary, which is how a repeated start
// knows there is nothing to do.
FT_Library library = nullptr;

// The shared faces and every count change of one of them; also every FreeType face made or freed
// and the library's start and stop, which FreeType wants one at a time over one library.
YCriticalSection& SharedFaceLock() {
  // Calls nest on this lock: StopLibrary holds it while DeleteSharedFaces takes it again, and
  // Acquire holds it through ReadFontFile and OpenSharedFace. It therefore has to be one that a
  // thread can take repeatedly.
  static YCriticalSection lock;
  return lock;
}

std::vector<YFontFace*>& SharedFaces() {
  static std::vector<YFontFace*> faces;
  return faces;
}

// The keeps in force, under the shared face lock.
std::int32_t unusedFaceKeeps = 0;

// Deletes the shared faces nobody holds, under the shared face lock.
void DeleteUnusedFaces() {
  auto& faces = SharedFaces();
  const auto unused = std::stable_partition(faces.begin(), faces.end(),
                                            [](const YFontFace* face) { return face->GetReferenceCount() > 0; });
  // The unused faces leave the list before they are deleted, so it never holds a pointer to a face
  // already gone.
  std::vector<YFontFace*> deleted(unused, faces.end());
  faces.erase(unused, faces.end());
  for (YFontFace* face : deleted) delete face;
}

std::int32_t CallCharSize(FT_Face face, std::int64_t width, std::int64_t height, std::int64_t& lineHeight) {
  // Sizes are 64ths of a point, and resolutions of 0 mean 72 dpi, where a point is a pixel: 768
  // asks for 12 pixels.
  const FT_Error error = FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(width), static_cast<FT_F26Dot6>(height), 0, 0);
  lineHeight = error == 0 ? static_cast<std::int64_t>(face->size->metrics.height) : 0;
  return error;
}

// The bytes of every font file a face was opened from while the engine runs, under the shared face
// lock: a face per size would otherwise read and hold the file again.
struct FontFile {
  YString path;
  // Shared with the faces that read from it, so a face still open keeps its bytes after the list
  // is cleared.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

std::vector<FontFile>& FontFiles() {
  static std::vector<FontFile> files;
  return files;
}

std::atomic<std::int32_t> readFiles{0};

std::shared_ptr<const std::vector<std::uint8_t>> ReadFontFile(const YString& path) {
  // Held through the read, so two threads asking for one path read the file once.
  YLocker locker(&SharedFaceLock());
  for (const FontFile& file : FontFiles()) {
    if (file.path == path) return file.bytes;
  }
  YFileStream file(path, YFileStream::kRead);
  const std::int64_t size = file.GetSize();
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
  const std::int64_t read = size > 0 ? file.Read(bytes->data(), size) : 0;
  // A short read keeps just the bytes that arrived. An empty result is refused later by
  // OpenMemoryFace.
  bytes->resize(static_cast<std::size_t>(std::max<std::int64_t>(read, 0)));
  readFiles.fetch_add(1);
  FontFiles().push_back({path, bytes});
  return bytes;
}

std::atomic<YFontFace::CharSizeCall> charSizeCall{&CallCharSize};
std::atomic<std::int32_t> describedFiles{0};

constexpr float kSizeRetryFactor = 0.9f;
constexpr FT_Error kUnknownFileFormat = 2;

// A size beyond this many pixels counts as refused before FreeType sees it, so that a hostile size
// shrinks by the usual retries instead of rendering glyphs of gigabytes.
constexpr double kLargestSize = 4096.0;

bool IsPlainStyle(const YString& style) {
  return style.CompareNoCase("regular") == 0 || style.CompareNoCase("italic") == 0 ||
         style.CompareNoCase("bold") == 0;
}

// Not-a-number fails this comparison and so counts as refused too.
bool IsAcceptableSize(double value) { return std::fabs(value) <= kLargestSize; }

// The synthetic styles a face lacks: its flags are set and the matrix FreeType slants or widens
// its glyphs with is filled; false when it needs none.
bool SyntheticTransform(YFontDescription& described, bool bold, bool italic, FT_Matrix& matrix) {
  // The matrix is in 16.16 fixed point: 0x10000 is 1, 0x14000 widens by 1.25, and 0x4000 slants by
  // 0.25, moving a point 8 up by 2 to the right. A style the file already has is not added again,
  // so bold italic on an italic file only widens.
  if (italic && !described.Italic) {
    described.Italic = true;
    matrix.xx = 0x10000;
    if (bold && !described.Bold) {
      described.Bold = true;
      matrix.xx = 0x14000;
    }
    matrix.xy = 0x4000;
  } else if (bold && !described.Bold) {
    described.Bold = true;
    matrix.xx = 0x14000;
    matrix.xy = 0;
  } else {
    return false;
  }
  matrix.yx = 0;
  matrix.yy = 0x10000;
  return true;
}

}  // namespace

// One FreeType face over font bytes and the shared faces (a size each) that render through it.
// The list, the users and the making and freeing are under the shared face lock; the sizes, their
// activation, the transform and every render under `lock`.
struct YSharedFreeTypeFace {
  // Address and size together identify the bytes. FreeType reads them in place, so they must
  // outlive the face.
  const void* data = nullptr;
  std::int64_t size = 0;
  FT_Face face = nullptr;
  std::int32_t users = 0;
  YCriticalSection lock;
};

namespace {

std::vector<YSharedFreeTypeFace*>& SharedFreeTypeFaces() {
  static std::vector<YSharedFreeTypeFace*> faces;
  return faces;
}

// Under the shared face lock.
void ReleaseFreeTypeShare(YSharedFreeTypeFace* share, FT_Size size) {
  {
    // Another face may be rendering through the same FreeType face, so its size is freed under the
    // render lock. The block ends before the share, which contains that lock, can be deleted.
    YLocker locker(&share->lock);
    if (size != nullptr) FT_Done_Size(size);
  }
  if (--share->users > 0) return;
  auto& shares = SharedFreeTypeFaces();
  shares.erase(std::remove(shares.begin(), shares.end(), share), shares.end());
  FT_Done_Face(share->face);
  delete share;
}

}  // namespace

// Builds the name that requests match: family "DejaVu Sans" with style "Book" gives "DejaVu Sans
// Book", while with "Bold" it stays "DejaVu Sans" and only the flag tells them apart.
void YFontDescription::FillFromFace(FT_FaceRec_* ftFace) {
  if (ftFace->family_name == nullptr || ftFace->family_name[0] == 0) throw YException("Invalid font family name.");
  FaceName = YString::FromLatin1(ftFace->family_name);
  if (ftFace->style_name != nullptr) {
    const YString style = YString::FromLatin1(ftFace->style_name);
    if (!style.IsEmpty() && !IsPlainStyle(style)) {
      FaceName.Append(u' ');
      FaceName.Append(style);
    }
  }
  // The file's own styles, not the requested ones: ApplySyntheticStyles compares the two to see
  // what is lacking.
  Italic = (ftFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  Bold = (ftFace->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

YFontFace::YFontFace() = default;

YFontFace::~YFontFace() {
  for (YGlyph& glyph : directGlyphs) glyph.Mask.reset();
  glyphHash = YGlyphHash();
  CloseFile();
}

// Does nothing once the library is open, so the methods that open a face call it first and work
// without an explicit start.
void YFontFace::StartLibrary() {
  YLocker locker(&SharedFaceLock());
  if (library == nullptr && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    throw YException("The font library could not be started.");
  }
}

void YFontFace::StopLibrary() {
  YLocker locker(&SharedFaceLock());
  // Must come first: FT_Done_FreeType frees the faces it still has, and the destructors would then
  // free them a second time.
  DeleteSharedFaces();
  if (library != nullptr) FT_Done_FreeType(library);
  library = nullptr;
}

// Null puts the plain FreeType call back.
void YFontFace::SetCharSizeCall(CharSizeCall call) { charSizeCall.store(call != nullptr ? call : &CallCharSize); }

void YFontFace::CloseFreeTypeFace() {
  // With a share, the FreeType face is borrowed, and what goes back is the own size and one use of
  // the share. Without one, the face is private and freed here.
  if (freeTypeShare != nullptr) {
    YLocker locker(&SharedFaceLock());
    ReleaseFreeTypeShare(freeTypeShare, ownSize);
  } else if (face != nullptr) {
    YLocker locker(&SharedFaceLock());
    FT_Done_Face(face);
  }
  // Nulled so that closing twice does nothing, as when a failed load closes the file and the
  // destructor does so again.
  freeTypeShare = nullptr;
  ownSize = nullptr;
  face = nullptr;
}

void YFontFace::CloseFile() {
  // FreeType reads from the bytes until the face is closed, so this precedes the freeing of either
  // buffer.
  CloseFreeTypeFace();
  fileCopy.FreeBuffer();
  fileBytes.reset();
}

std::int32_t YFontFace::GetReadFileCount() { return readFiles.load(); }

void YFontFace::LoadFile(const YString& path) {
  try {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes = ReadFontFile(path);
    OpenMemoryFace(bytes->data(), static_cast<std::int64_t>(bytes->size()));
    // Only now, since OpenMemoryFace has closed the earlier face that may have read from the old
    // buffers.
    fileCopy.FreeBuffer();
    fileBytes = std::move(bytes);
    Path = path;
  } catch (const YException&) {
    CloseFile();
    throw;
  }
}

void YFontFace::OpenMemoryFace(const void* data, std::int64_t size) {
  StartLibrary();
  // The old face goes before the new bytes are tried, so after a failure the object has no face at
  // all.
  CloseFreeTypeFace();
  FT_Face opened = nullptr;
  YLocker locker(&SharedFaceLock());
  // Missing or empty data is reported as an unknown format without asking FreeType. Of a file with
  // several faces, the first is opened.
  const FT_Error error = data == nullptr || size <= 0
                             ? kUnknownFileFormat
                             : FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data),
                                                  static_cast<FT_Long>(size), 0, &opened);
  if (error != 0) {
    if (error == kUnknownFileFormat) throw YException("Invalid file contents. Unknown font file format.", kErrorStreamData);
    throw YException("Invalid file contents. Invalid font file format.", kErrorStreamData);
  }
  face = opened;
  FillFromFace(face);
  // Zero says that no size has been accepted yet, and SetSize then has none to restore after a
  // failure.
  LineHeight = 0;
  Ascent = 0;
}

void YFontFace::ApplySyntheticStyles(bool bold, bool italic) {
  if (face == nullptr) return;
  FT_Matrix matrix;
  if (!SyntheticTransform(*this, bold, italic, matrix)) return;
  // A private FreeType face keeps the transform set here. A shared one serves faces with different
  // styles, so the matrix is only remembered and LoadGlyph sets it before each render.
  if (freeTypeShare == nullptr) {
    FT_Set_Transform(face, &matrix, nullptr);
    return;
  }
  synthetic = true;
  syntheticMatrix[0] = matrix.xx;
  syntheticMatrix[1] = matrix.xy;
  syntheticMatrix[2] = matrix.yx;
  syntheticMatrix[3] = matrix.yy;
}

// Joins the FreeType face already open over the same bytes, or opens one, and gives this face a
// size object of its own. Several sizes and styles of a font thus share one parsed file.
void YFontFace::OpenSharedFace(const void* data, std::int64_t size, bool bold, bool italic) {
  StartLibrary();
  CloseFreeTypeFace();
  YLocker locker(&SharedFaceLock());
  YSharedFreeTypeFace* share = nullptr;
  for (YSharedFreeTypeFace* each : SharedFreeTypeFaces()) {
    if (each->data == data && each->size == size) share = each;
  }
  if (share == nullptr) {
    OpenMemoryFace(data, size);
    share = new YSharedFreeTypeFace;
    share->data = data;
    share->size = size;
    share->face = face;
    // The share owns it from here. Left set without a share, it would be freed by
    // CloseFreeTypeFace as a private face.
    face = nullptr;
    SharedFreeTypeFaces().push_back(share);
  } else {
    FillFromFace(share->face);
    LineHeight = 0;
    Ascent = 0;
  }
  // Counted before the size is made, so that on failure ReleaseFreeTypeShare takes the count back
  // and frees a share that was opened just for this face.
  ++share->users;
  FT_Size made = nullptr;
  bool sized = false;
  {
    const YLocker renders(&share->lock);
    sized = FT_New_Size(share->face, &made) == 0;
  }
  if (!sized) {
    ReleaseFreeTypeShare(share, nullptr);
    throw YException("Invalid file contents. Invalid font file format.", kErrorStreamData);
  }
  freeTypeShare = share;
  ownSize = made;
  face = share->face;
  synthetic = false;
  // Needs freeTypeShare set already, since that is what makes it remember the matrix instead of
  // setting it on the shared face.
  ApplySyntheticStyles(bold, italic);
}

void YFontFace::SetSize(double height, double width) {
  if (face == nullptr) throw YException("Unable to accept required font size.");
  const YLocker renders(freeTypeShare != nullptr ? &freeTypeShare->lock : nullptr);
  // FreeType sizes whichever size object is active, so without this another face of the share
  // would be resized.
  if (ownSize != nullptr) FT_Activate_Size(ownSize);
  // FreeType's verdict on a size: true when it took it and gives lines a height.
  const auto accepts = [this](double tried, double triedWidth) {
    FT_Error error = 1;
    std::int64_t lineHeight = 0;
    if (!IsAcceptableSize(triedWidth) || !IsAcceptableSize(tried)) {
      // Refused like a size FreeType rejects.
    } else if (triedWidth < 0 || tried < 0) {
      // Negative values are whole pixels: height -16 asks for 16. The other dimension goes in as 0
      // unless it is negative too, and FreeType takes 0 as equal to the one given.
      error = FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(std::max(-triedWidth, 0.0)),
                                 static_cast<FT_UInt>(std::max(-tried, 0.0)));
      if (error == 0) lineHeight = face->size->metrics.height;
    } else {
      // Positive values keep their fraction: 12.5 goes in as 800.
      error = charSizeCall.load()(face, static_cast<std::int64_t>(triedWidth * 64.0),
                                  static_cast<std::int64_t>(tried * 64.0), lineHeight);
    }
    return error == 0 && lineHeight > 0;
  };
  while (!accepts(height, width)) {
    // Only the height shrinks, by a tenth a try: 5000 becomes about 4500, then 4050, the first
    // below the limit. The width is tried again unchanged.
    height *= static_cast<double>(kSizeRetryFactor);
    // Written so that not-a-number and negative heights end the retries too. Infinity has its own
    // test because shrinking never changes it.
    if (!(height > 1.0) || std::isinf(height)) {
      // A face may have taken a size it gave no line height (a broken one): the size it had
      // before goes back, so its glyphs keep matching the metrics it keeps.
      if (LineHeight > 0) accepts(Height, Width);
      throw YException("Unable to accept required font size.");
    }
  }
  const FT_Size_Metrics& metrics = face->size->metrics;
  // A face of fixed sizes took the strike the height matched, whose size is its own.
  if (width >= 0 && height >= 0 && !FT_IS_SCALABLE(face)) height = metrics.y_ppem;
  // FreeType's metrics are 64ths of a pixel, and its descender is negative below the baseline:
  // -230 gives a Descent of 3.
  Ascent = static_cast<std::int32_t>(metrics.ascender / 64);
  Descent = -static_cast<std::int32_t>(metrics.descender / 64);
  const auto lineHeight = static_cast<std::int64_t>(static_cast<std::uint64_t>(metrics.height) / 64);
  // A line is never lower than its ascent and descent together: 15 and 4 give 19 even when the
  // font's own line height is 18.
  LineHeight = static_cast<std::int32_t>(std::max<std::int64_t>(Ascent + Descent, lineHeight));
  Height = height;
  Width = width;
}

void YFontFace::LoadGlyph(char16_t character, YGlyph& glyph) {
  if (face != nullptr) {
    const YLocker renders(freeTypeShare != nullptr ? &freeTypeShare->lock : nullptr);
    if (freeTypeShare != nullptr) {
      // Another face of the share may have rendered last and left its size and transform, so both
      // are set for each glyph. A face without synthetic styles has to reset the transform for the
      // same reason.
      FT_Activate_Size(ownSize);
      FT_Matrix matrix{static_cast<FT_Fixed>(syntheticMatrix[0]), static_cast<FT_Fixed>(syntheticMatrix[1]),
                       static_cast<FT_Fixed>(syntheticMatrix[2]), static_cast<FT_Fixed>(syntheticMatrix[3])};
      FT_Set_Transform(face, synthetic ? &matrix : nullptr, nullptr);
    }
    RenderGlyph(face, character, glyph);
  }
  // The release order makes the fields written above visible to a thread that reads true with
  // acquire. It is set without a face or a glyph as well, so a miss is not tried again.
  glyph.Loaded.store(true, std::memory_order_release);
}

void YFontFace::RenderGlyph(FT_FaceRec_* face, char16_t character, YGlyph& glyph) {
  glyph.GlyphIndex = FT_Get_Char_Index(face, character);
  // Index 0 means that the font lacks the character. The record then keeps its values, and no
  // missing-glyph box is drawn.
  if (glyph.GlyphIndex == 0 || FT_Load_Glyph(face, glyph.GlyphIndex, FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT) != 0) return;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const bool grey = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
  const bool oneBit = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if (bitmap.rows > 0 && bitmap.width > 0 && bitmap.buffer != nullptr && (grey || oneBit)) {
    auto mask = std::make_unique<YAlphaMask>();
    const auto width = static_cast<std::int32_t>(bitmap.width), rows = static_cast<std::int32_t>(bitmap.rows);
    mask->SetSize(YSize{width, rows});
    const YAlphaMaskWriter write(*mask);
    CopyGlyphCoverage(YGlyphBitmap{bitmap.buffer, width, rows, bitmap.pitch, oneBit}, write.Coverage());
    glyph.Mask = std::move(mask);
  } else {
    // A blank has no bitmap but still an advance, so only the mask is left out.
    glyph.Mask.reset();
  }
  // The horizontal advance stays in 64ths so that YFont can add its letter spacing before
  // dividing; the vertical one is cut to whole pixels.
  glyph.AdvanceX = static_cast<std::int32_t>(slot->advance.x);
  glyph.AdvanceY = static_cast<std::int32_t>(slot->advance.y / 64);
  glyph.Left = slot->bitmap_left;
  glyph.Top = slot->bitmap_top;
}

const YGlyph* YFontFace::LoadGlyphRecord(char16_t character) {
  // Held through the rendering, so threads that miss the same character render it once.
  YLocker locker(&glyphLock);
  if (character < 256) {
    YGlyph& glyph = directGlyphs[character];
    // Asked again under the lock, as another thread may have loaded the glyph during the wait.
    if (!glyph.Loaded) LoadGlyph(character, glyph);
    return &glyph;
  }
  if (const YGlyph* found = glyphHash.Find(character)) return found;
  auto glyph = std::make_unique<YGlyph>();
  // Filled before it is inserted, so a lookup cannot find it half made.
  LoadGlyph(character, *glyph);
  return glyphHash.Insert(character, std::move(glyph));
}

// Gives the caller a record to fill itself, made if need be. Marked as loaded, it is returned by
// LoadGlyphRecord as it stands instead of being rendered over.
YGlyph& YFontFace::DefineGlyph(char16_t character) {
  YLocker locker(&glyphLock);
  YGlyph* glyph = character < 256 ? &directGlyphs[character] : glyphHash.Find(character);
  if (glyph == nullptr) glyph = glyphHash.Insert(character, std::make_unique<YGlyph>());
  glyph->Loaded.store(true, std::memory_order_release);
  return *glyph;
}

YFontFace* YFontFace::Acquire(const YFontDescription& description, double height, double width) {
  // Held from the search to the insertion, so two threads with the same request end up with one
  // face.
  YLocker locker(&SharedFaceLock());
  for (YFontFace* face : SharedFaces()) {
    if (face->FaceName.CompareNoCase(description.FaceName) == 0 && face->requestedItalic == description.Italic &&
        face->requestedBold == description.Bold && std::fabs(face->requestedHeight - height) < 1e-4 &&
        std::fabs(face->requestedWidth - width) < 1e-4) {
      face->references.fetch_add(1);
      return face;
    }
  }
  // Owned here until it is listed, so a file that fails to open or a size that is refused frees
  // the face and leaves the list unchanged.
  auto face = std::make_unique<YFontFace>();
  if (description.Data != nullptr) {
    face->OpenSharedFace(description.Data, description.DataSize, description.Bold, description.Italic);
    face->Path = description.Path;
  } else {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes = ReadFontFile(description.Path);
    face->OpenSharedFace(bytes->data(), static_cast<std::int64_t>(bytes->size()), description.Bold, description.Italic);
    // Keeps the file's bytes alive for as long as this face reads them.
    face->fileBytes = std::move(bytes);
    face->Path = description.Path;
  }
  face->SetSize(height, width);
  // The size as asked, not as accepted: SetSize may have shrunk it, and the next equal request
  // must still match this face.
  face->requestedHeight = height;
  face->requestedWidth = width;
  face->requestedBold = description.Bold;
  face->requestedItalic = description.Italic;
  face->references.fetch_add(1);
  face->Shared = true;
  SharedFaces().push_back(face.get());
  return face.release();
}

void YFontFace::Release() {
  // A face outside the shared list has a single holder, so its release is its end.
  if (!Shared) {
    delete this;
    return;
  }
  YLocker locker(&SharedFaceLock());
  // fetch_sub returns the count before the call, so 1 means that the last holder has gone. While a
  // keep is in force the face stays listed with no references, and Acquire can hand it out again
  // without opening anything.
  if (references.fetch_sub(1) > 1 || unusedFaceKeeps > 0) return;
  auto& faces = SharedFaces();
  faces.erase(std::remove(faces.begin(), faces.end(), this), faces.end());
  delete this;
}

void YFontFace::KeepUnusedFaces() {
  YLocker locker(&SharedFaceLock());
  ++unusedFaceKeeps;
}

void YFontFace::StopKeepingUnusedFaces() {
  YLocker locker(&SharedFaceLock());
  // Keeps nest, and the end of the last one deletes the faces released meanwhile. A call without a
  // keep does nothing.
  if (unusedFaceKeeps <= 0 || --unusedFaceKeeps > 0) return;
  DeleteUnusedFaces();
}

void YFontFace::DeleteSharedFaces() {
  YLocker locker(&SharedFaceLock());
  std::vector<YFontFace*> faces;
  // Emptied before the deletions, so the list shows no face that is going. The reference counts
  // are not asked, so no holder may use its face afterwards.
  faces.swap(SharedFaces());
  for (YFontFace* face : faces) delete face;
  FontFiles().clear();
}

std::int32_t YFontFace::GetSharedFaceCount() {
  YLocker locker(&SharedFaceLock());
  return static_cast<std::int32_t>(SharedFaces().size());
}

std::int32_t YFontFace::GetFreeTypeFaceCount() {
  YLocker locker(&SharedFaceLock());
  return static_cast<std::int32_t>(SharedFreeTypeFaces().size());
}

std::int32_t YFontFace::GetDescribedFileCount() { return describedFiles.load(); }

namespace {

// Fills the description from a face opened only for it, which it closes; under the shared face
// lock.
void DescribeOpenedFace(FT_Face opened, YFontDescription& description) {
  try {
    description.FillFromFace(opened);
  } catch (...) {
    // A font without a family name makes FillFromFace throw, and the face has to be closed on that
    // way out too.
    FT_Done_Face(opened);
    throw;
  }
  FT_Done_Face(opened);
}

}  // namespace

bool YFontFace::DescribeFile(const YString& path, YFontDescription& description) {
  StartLibrary();
  describedFiles.fetch_add(1);
  // Paths reach FreeType as UTF-8, the file system's own encoding here.
  const YBuffer name = ConvertToUTF8(path, true);
  FT_Face opened = nullptr;
  YLocker locker(&SharedFaceLock());
  // A file that FreeType cannot open gives false and leaves the description as it was; one without
  // a family name raises instead.
  if (FT_New_Face(library, reinterpret_cast<const char*>(name.GetData()), 0, &opened) != 0) return false;
  description.Path = path;
  DescribeOpenedFace(opened, description);
  return true;
}

bool YFontFace::DescribeMemory(const std::uint8_t* data, std::int64_t size, YFontDescription& description) {
  StartLibrary();
  FT_Face opened = nullptr;
  YLocker locker(&SharedFaceLock());
  if (data == nullptr || size <= 0 || FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &opened) != 0)
    return false;
  DescribeOpenedFace(opened, description);
  // Set only after success. Data that is not null makes Acquire read the font from these bytes,
  // and not from a file at Path.
  description.Data = data;
  description.DataSize = size;
  return true;
}
