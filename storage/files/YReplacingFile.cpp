#include "storage/files/YReplacingFile.h"

#include "foundation/math/SharedRandomState.h"
#include "foundation/system/ErrorText.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "platform/PlatformFiles.h"
#include "storage/files/FileErrors.h"
#include "storage/files/FileNames.h"
#include "storage/files/YFile.h"

namespace {

// Another save of the same file, in this process or another, may hold a sibling name already;
// exclusive creation never takes it, so a few fresh names are tried.
constexpr int kNameAttempts = 8;

// Bytes go to the file in pieces of this size.
constexpr std::int64_t kPieceSize = 0x10000;

// The sibling sits in the same folder, so the rename stays within one file system; the leading
// part keeps it next to the file in listings, the suffix marks it as debris should the process die.
// Cleaning up after a failure must not hide that failure.
void DeleteIfPossible(const YString& name) {
  try {
    YFile::Delete(name);
  } catch (const YException&) {
  }
}

YString TemporarySibling(const YString& fileName) {
  return StartFormat(YString::Literal("{0}.{1}.tmp")).ArgString(fileName).ArgString(FormatInteger(NextSharedRandom(), 16, 8, u'0')).GetResult();
}

}  // namespace

YReplacingFile::YReplacingFile(const YString& fileName) : fileName(fileName) {
  for (int attempt = 1;; ++attempt) {
    temporaryName = TemporarySibling(fileName);
    try {
      stream = std::make_unique<YFileStream>(temporaryName, YFileStream::kWrite | YFileStream::kCreate | YFileStream::kExclusive);
      return;
    } catch (const YException&) {
      if (attempt == kNameAttempts) throw;
    }
  }
}

YReplacingFile::~YReplacingFile() { Discard(); }

void YReplacingFile::Discard() {
  if (stream == nullptr) return;
  stream.reset();
  DeleteIfPossible(temporaryName);
}

void YReplacingFile::Commit() {
  if (stream == nullptr) throw YException("File stream is not initialized.", kErrorNotInitialized);
  try {
    stream->Flush();
    // Without this a crash soon after the rename could leave the new name holding nothing.
    if (!stream->SyncToDisk()) ThrowNamedFileError("Error writing to file \"{0}\", error \"{1}\".", temporaryName, kErrorStreamData);
  } catch (...) {
    Discard();
    throw;
  }
  stream.reset();
  const SystemPath from(temporaryName);
  const SystemPath to(fileName);
  if (!platform::RenameReplacing(from.Get(), to.Get())) {
    const YString error = GetLastErrorText();
    DeleteIfPossible(temporaryName);
    throw YException(StartFormat(YString::Literal("Could not rename file \"{0}\" to \"{1}\". {2}")).ArgString(temporaryName).ArgString(fileName).ArgString(error));
  }
}

void ReplaceFileContents(const YString& fileName, const void* data, std::int64_t length) {
  YReplacingFile file(fileName);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::int64_t done = 0; done < length; done += kPieceSize) {
    file.GetStream().Write(bytes + done, length - done < kPieceSize ? length - done : kPieceSize);
  }
  file.Commit();
}
