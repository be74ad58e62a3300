// JPEG files through libjpeg-turbo. The library's fatal errors longjmp back into the function
// that called it, which holds no C++ objects; the exception is thrown only afterwards.
#include <cstddef>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <optional>

#include "foundation/streams/YStream.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "gui/drawing/images/ImageLimits.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

constexpr std::size_t kInputBufferSize = 4096;

struct JPEGErrorContext {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// The source record, from the decompressor's permanent pool.
struct JPEGSource {
  jpeg_source_mgr pub;
  YStream* stream;
  // The stream's own exception when it raised one while filling the buffer.
  std::optional<YException>* streamError;
  JOCTET* buffer;
  bool startOfFile;
};

void ExitWithMessage(j_common_ptr info) {
  auto* context = reinterpret_cast<JPEGErrorContext*>(info->err);
  info->err->format_message(info, context->message);
  std::longjmp(context->jump, 1);
}

// Warnings (a file cut short among them) are not reported.
void IgnoreMessage(j_common_ptr, int) {}

void InitSource(j_decompress_ptr info) { reinterpret_cast<JPEGSource*>(info->src)->startOfFile = true; }

boolean FillInputBuffer(j_decompress_ptr info) {
  auto* source = reinterpret_cast<JPEGSource*>(info->src);
  std::int64_t got = 0;
  bool failed = false;
  try {
    got = source->stream->Read(source->buffer, kInputBufferSize);
  } catch (const YException& error) {
    *source->streamError = error;
    failed = true;
  }
  if (failed) ERREXIT(info, JERR_FILE_READ);
  if (got <= 0) {
    if (source->startOfFile) ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    got = 2;
  }
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = static_cast<std::size_t>(got);
  source->startOfFile = false;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = info->src;
  while (count > static_cast<long>(source->bytes_in_buffer)) {
    count -= static_cast<long>(source->bytes_in_buffer);
    FillInputBuffer(info);
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

struct JPEGSession {
  jpeg_decompress_struct info;
  JPEGErrorContext error;
  std::optional<YException> streamError;
  bool created = false;

  JPEGSession() = default;
  JPEGSession(const JPEGSession&) = delete;
  JPEGSession& operator=(const JPEGSession&) = delete;
  ~JPEGSession() {
    if (created) jpeg_destroy_decompress(&info);
  }

  [[noreturn]] void Fail() {
    if (streamError) throw YException(*streamError);
    throw YException(YFormatter(YString("Error loading JPEG file - {0}")).ArgString(YString::FromLatin1(error.message)));
  }
};

// Creates the decompressor over the stream and reads the header; the output is the bitmap's
// B, G, R, A with alpha 255 for every colour space that converts to RGB (grey and YCbCr among
// them). CMYK and YCCK do not, and the library refuses them.
bool BeginDecompress(JPEGSession* session, YStream* stream) {
  jpeg_decompress_struct* info = &session->info;
  info->err = jpeg_std_error(&session->error.manager);
  session->error.manager.error_exit = ExitWithMessage;
  session->error.manager.emit_message = IgnoreMessage;
  if (setjmp(session->error.jump)) return false;
  jpeg_create_decompress(info);
  session->created = true;
  if (info->src == nullptr) {
    auto* source = static_cast<JPEGSource*>(
        info->mem->alloc_small(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JPEGSource)));
    source->buffer = static_cast<JOCTET*>(
        info->mem->alloc_small(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kInputBufferSize));
    source->stream = stream;
    source->streamError = &session->streamError;
    source->startOfFile = true;
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;
    source->pub.bytes_in_buffer = 0;
    source->pub.next_input_byte = nullptr;
    info->src = &source->pub;
  }
  jpeg_read_header(info, TRUE);
  info->out_color_space = JCS_EXT_BGRA;
  return true;
}

bool StartDecompress(JPEGSession* session) {
  if (setjmp(session->error.jump)) return false;
  jpeg_start_decompress(&session->info);
  return true;
}

bool ReadScanlines(JPEGSession* session, std::uint32_t* pixels) {
  if (setjmp(session->error.jump)) return false;
  jpeg_decompress_struct* info = &session->info;
  while (info->output_scanline < info->output_height) {
    JSAMPROW rows[4];
    const JDIMENSION first = info->output_scanline;
    JDIMENSION count = 0;
    while (count < 4 && first + count < info->output_height) {
      rows[count] = reinterpret_cast<JSAMPROW>(pixels + std::int64_t{first + count} * info->output_width);
      ++count;
    }
    jpeg_read_scanlines(info, rows, count);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

void YBitmap::LoadJPEG(YStream& stream) {
  JPEGSession session;
  // A failure before the size is known leaves the bitmap empty; a bitmap of the decoded size
  // keeps its storage, since the picture replaces every pixel.
  const auto failEmpty = [this, &session] {
    Clear();
    session.Fail();
  };
  if (!BeginDecompress(&session, &stream)) failEmpty();
  const jpeg_decompress_struct& info = session.info;
  if (info.image_width > static_cast<JDIMENSION>(kMaxImagePixels) ||
      info.image_height > static_cast<JDIMENSION>(kMaxImagePixels) ||
      LimitedPixelCount(static_cast<std::int32_t>(info.image_width), static_cast<std::int32_t>(info.image_height)) < 0) {
    Clear();
    throw YException(YFormatter(YString("Error loading JPEG file - {0}")).ArgString(YString("Image too large")));
  }
  if (!StartDecompress(&session)) failEmpty();
  SetSize(YSize{static_cast<std::int32_t>(info.output_width), static_cast<std::int32_t>(info.output_height)});
  if (!ReadScanlines(&session, pixels)) session.Fail();
}
