// PNG files through libpng. libpng reports errors by longjmp: every call into it happens in a
// function that holds no C++ objects and returns false when the jump came back, and the
// exception is thrown only afterwards, here in the reader.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <optional>

#include "foundation/streams/YStream.h"
#include "foundation/system/YException.h"
#include "gui/drawing/images/ImageLimits.h"
#include "gui/drawing/images/YBitmap.h"
#include "storage/files/YFileStream.h"

namespace {

// Decodes PNG data into a bitmap and writes a bitmap out as PNG, both over a stream. ReadHeader
// settles the pixel layout through libpng's transformations, and only then does LoadPNG size the
// bitmap, so that ReadRows can decode straight into its storage. Palette and grey images become
// 8-bit indexes with a 256-entry palette, the others 32-bit pixels; WriteImage makes the same
// split in reverse. The stream callbacks leave a stream's exception in the session's shared
// context, and PNGSession::Fail throws it again once libpng's frames are gone.
[[noreturn]] void ThrowPNGError() { throw YException(YString("Error loading a PNG file.")); }

// The I/O pointer of libpng: the stream, and the stream's own exception when it raised one
// inside a callback (it travels past libpng's frames as a stored copy).
struct PNGStreamContext {
  // Borrowed: the caller's stream must outlive the session, which neither closes nor frees it.
  YStream* stream;
  std::optional<YException> streamError;
};

// libpng expects exactly length bytes or an error, while Read may return fewer, so the loop runs
// until the request is filled. For length 8 and reads of 5 and 3, done goes 0, 5, 8; a read of 0
// or less ends the loop with complete still false.
void ReadCallback(png_structp png, png_bytep data, size_t length) {
  auto* context = static_cast<PNGStreamContext*>(png_get_io_ptr(png));
  bool complete = false;
  try {
    std::int64_t done = 0;
    const auto count = static_cast<std::int64_t>(length);
    while (done < count) {
      const std::int64_t got = context->stream->Read(data + done, count - done);
      if (got <= 0) break;
      done += got;
    }
    complete = done == count;
  } catch (const YException& error) {
    context->streamError = error;
  }
  // Raised only after the handler has ended: png_error jumps away, and a jump out of the catch
  // block would skip the destruction of the caught exception.
  if (!complete) png_error(png, "read error");
}

// A Write that returns without throwing counts as complete. One that throws is stored and becomes
// a libpng error after the handler, as in ReadCallback.
void WriteCallback(png_structp png, png_bytep data, size_t length) {
  auto* context = static_cast<PNGStreamContext*>(png_get_io_ptr(png));
  bool written = false;
  try {
    context->stream->Write(data, static_cast<std::int64_t>(length));
    written = true;
  } catch (const YException& error) {
    context->streamError = error;
  }
  if (!written) png_error(png, "write error");
}

// Has to be supplied along with WriteCallback: without it libpng would use its default flush,
// which takes the I/O pointer for a FILE.
void FlushCallback(png_structp png) {
  auto* context = static_cast<PNGStreamContext*>(png_get_io_ptr(png));
  bool flushed = false;
  try {
    context->stream->Flush();
    flushed = true;
  } catch (const YException& error) {
    context->streamError = error;
  }
  if (!flushed) png_error(png, "flush error");
}

// libpng's own handlers print to the standard error stream, which is the host's: these only
// jump back and stay quiet.
void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// The library's two structures for the length of one read or write, destroyed on every way out.
class PNGSession {
 public:
  // When the second structure can't be created, the first is freed by hand, because the destructor
  // doesn't run for an object whose constructor throws.
  PNGSession(YStream& stream, bool writing) : writing(writing), context{&stream, std::nullopt} {
    png = writing ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning)
                  : png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (png == nullptr) throw YException(YString("Could not initialize libpng."));
    info = png_create_info_struct(png);
    if (info == nullptr) {
      Destroy();
      throw YException(YString("Could not initialize libpng info structure."));
    }
  }
  // A copy would destroy the same libpng structures a second time. The session must also stay in
  // place, since libpng holds the address of its context.
  PNGSession(const PNGSession&) = delete;
  PNGSession& operator=(const PNGSession&) = delete;
  ~PNGSession() { Destroy(); }

  // After a library error: the stream's own exception when it caused it, else the reader's text.
  [[noreturn]] void Fail() {
    if (context.streamError) throw YException(*context.streamError);
    ThrowPNGError();
  }

  bool writing;
  png_structp png = nullptr;
  png_infop info = nullptr;
  PNGStreamContext context;

 private:
  // Clearing both pointers makes a second call do nothing. The writing flag must match the create
  // call, as libpng has a separate destroy function for each kind.
  void Destroy() {
    if (png == nullptr) return;
    if (writing) {
      png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    } else {
      png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
    png = nullptr;
    info = nullptr;
  }
};

// Plain data, so a jump out of ReadHeader skips no destructor. LoadPNG leaves it uninitialised and
// may read it only after ReadHeader has returned true.
struct PNGHeader {
  png_uint_32 width;
  png_uint_32 height;
  // The depth stored in the file; the rows that ReadRows delivers have 8 bits per channel or index
  // whatever it says.
  int bitDepth;
  int colorType;
  // 1 for a plain image, 7 for an interlaced one.
  int passes;
  // The paletted form's colours (0xAARRGGBB), and whether the palette was too long.
  std::uint32_t palette[256];
  bool paletteTooLong;
};

// Reads the header and chooses the transformations: one byte per index for palette and grey
// images, B, G, R, A for all others.
bool ReadHeader(png_structp png, png_infop info, PNGHeader* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, png_get_io_ptr(png), ReadCallback);
  // Makes png_read_info refuse an oversized side by the error jump, before any bitmap storage is
  // allocated. The product of the sides is left to LoadPNG.
  png_set_user_limits(png, static_cast<png_uint_32>(kMaxImagePixels), static_cast<png_uint_32>(kMaxImagePixels));
  png_read_info(png, info);
  int interlace;
  png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colorType, &interlace,
               nullptr, nullptr);
  const int type = header->colorType;
  // Scales the grey values to the full range, so a 1-bit 1 becomes 255 and fits the grey ramp
  // built below.
  if (type == PNG_COLOR_TYPE_GRAY && header->bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  // Packing spreads the indexes to one per byte without scaling: a 2-bit 3 stays 3, since it is a
  // palette position.
  if (type == PNG_COLOR_TYPE_PALETTE && header->bitDepth < 8) png_set_packing(png);
  if (header->bitDepth == 16) png_set_scale_16(png);
  // The filler byte makes RGB pixels four bytes long and opaque.
  if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Grey with alpha has no paletted form here: grey 0x40 with alpha 0x80 becomes the bytes 40 40
  // 40 80.
  if (type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (type != PNG_COLOR_TYPE_PALETTE && type != PNG_COLOR_TYPE_GRAY) png_set_bgr(png);
  header->passes = png_set_interlace_handling(png);
  // Must follow the png_set calls above and precede the first row, as it fixes the transformed row
  // layout.
  png_read_update_info(png, info);

  // Every entry starts as opaque white, so an index beyond the file's palette still has a defined
  // colour.
  std::memset(header->palette, 0xFF, sizeof header->palette);
  header->paletteTooLong = false;
  if (type == PNG_COLOR_TYPE_PALETTE) {
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    if (count > 256) {
      header->paletteTooLong = true;
      return true;
    }
    for (int i = 0; i < count; ++i) {
      // Red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
      header->palette[i] = 0xFF000000u | std::uint32_t{entries[i].red} << 16 | std::uint32_t{entries[i].green} << 8 |
                           entries[i].blue;
    }
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) != 0 && alphas != nullptr) {
      // There may be fewer alphas than colours; the entries after the last alpha stay opaque.
      for (int i = 0; i < alphaCount && i < 256; ++i) {
        header->palette[i] = (header->palette[i] & 0x00FFFFFFu) | std::uint32_t{alphas[i]} << 24;
      }
    }
  } else if (type == PNG_COLOR_TYPE_GRAY) {
    for (std::uint32_t i = 0; i < 256; ++i) header->palette[i] = 0xFF000000u | i << 16 | i << 8 | i;
  }
  return true;
}

// Every pass over every row, straight into rows of rowBytes bytes each.
bool ReadRows(png_structp png, std::uint8_t* rows, std::int64_t rowBytes, png_uint_32 height, int passes) {
  // Each helper needs a jump target of its own: the one set in ReadHeader belongs to a frame that
  // has already returned.
  if (setjmp(png_jmpbuf(png))) return false;
  // A pass of an interlaced image fills in only its own pixels, so the rows must keep their
  // contents from one pass to the next.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_bytep row = rows + y * rowBytes;
      png_read_rows(png, &row, nullptr, 1);
    }
  }
  return true;
}

// Reads on to the end chunk, so a damaged or missing tail fails the load even though all rows are
// decoded by then.
bool EndRead(png_structp png) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_end(png, nullptr);
  return true;
}

struct PNGImage {
  png_uint_32 width;
  png_uint_32 height;
  bool paletted;
  const std::uint32_t* palette;
  const std::uint8_t* rows;
  std::int64_t rowBytes;
};

bool WriteImage(png_structp png, png_infop info, const PNGImage* image) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, png_get_io_ptr(png), WriteCallback, FlushCallback);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, image->width, image->height, 8,
               image->paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (image->paletted) {
    png_color entries[256];
    png_byte alphas[256];
    bool translucent = false;
    // All 256 entries are written, whatever the image uses, so no index can point past the
    // palette. The alpha chunk is added only when some entry isn't opaque.
    for (int i = 0; i < 256; ++i) {
      const std::uint32_t color = image->palette[i];
      entries[i].red = static_cast<png_byte>(color >> 16);
      entries[i].green = static_cast<png_byte>(color >> 8);
      entries[i].blue = static_cast<png_byte>(color);
      alphas[i] = static_cast<png_byte>(color >> 24);
      translucent = translucent || alphas[i] != 0xFF;
    }
    png_set_PLTE(png, info, entries, 256);
    if (translucent) png_set_tRNS(png, info, alphas, 256, nullptr);
  } else {
    png_set_bgr(png);
  }
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < image->height; ++y) {
    png_write_row(png, image->rows + y * image->rowBytes);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

// A failure in ReadRows or EndRead comes after the bitmap has its new size, and doesn't clear it
// again.
void YBitmap::LoadPNG(YStream& stream) {
  Clear();
  PNGSession session(stream, false);
  png_set_read_fn(session.png, &session.context, ReadCallback);
  PNGHeader header;
  if (!ReadHeader(session.png, session.info, &header)) session.Fail();
  if (header.paletteTooLong) throw YException(YString("Error loading PNG palette."));
  // The sides are compared while still unsigned, before the casts to the signed type
  // LimitedPixelCount takes.
  const std::int64_t count = header.width > kMaxImagePixels || header.height > kMaxImagePixels
                                 ? -1
                                 : LimitedPixelCount(static_cast<std::int32_t>(header.width),
                                                     static_cast<std::int32_t>(header.height));
  if (count < 0) ThrowPNGError();
  const YSize size{static_cast<std::int32_t>(header.width), static_cast<std::int32_t>(header.height)};
  std::uint8_t* rows;
  std::int64_t rowBytes;
  // This choice must agree with the transformations in ReadHeader: one byte per pixel for these
  // two types, four for the rest. Otherwise ReadRows would step through the storage with the wrong
  // row size.
  if (header.colorType == PNG_COLOR_TYPE_PALETTE || header.colorType == PNG_COLOR_TYPE_GRAY) {
    SetSizePalettedWithSystemBitmap(size, header.palette);
    rows = paletteBlock->indexes;
    rowBytes = size.width;
  } else {
    SetSize(size);
    rows = reinterpret_cast<std::uint8_t*>(pixels);
    rowBytes = std::int64_t{size.width} * 4;
  }
  SetChanged();
  if (!ReadRows(session.png, rows, rowBytes, header.height, header.passes)) session.Fail();
  if (!EndRead(session.png)) session.Fail();
}

void YBitmap::LoadPNGFile(const YString& name) {
  YFileStream file(name, YFileStream::kRead);
  LoadPNG(file);
  file.Close();
}

void YBitmap::SavePNG(YStream& stream) const {
  // PNG has no image with a zero side, so an empty bitmap is refused before anything is written.
  if (width < 1 || height < 1 || pixels == nullptr) {
    throw YException(YString("Empty image cannot be saved to PNG."));
  }
  PNGSession session(stream, true);
  png_set_write_fn(session.png, &session.context, WriteCallback, FlushCallback);
  const PNGImage image{static_cast<png_uint_32>(width),
                       static_cast<png_uint_32>(height),
                       paletted,
                       paletted ? paletteBlock->palette : nullptr,
                       paletted ? paletteBlock->indexes : reinterpret_cast<const std::uint8_t*>(pixels),
                       paletted ? std::int64_t{width} : std::int64_t{width} * 4};
  if (!WriteImage(session.png, session.info, &image)) session.Fail();
}

void YBitmap::SavePNGFile(const YString& name) const {
  YFileStream file(name, YFileStream::kWrite | YFileStream::kCreate);
  SavePNG(file);
  file.Close();
}
