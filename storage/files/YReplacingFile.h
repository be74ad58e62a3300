#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/YString.h"
#include "storage/files/YFileStream.h"

// Writes a file that replaces an old one only once it is complete, so a failed save (a full disk,
// a crash, an exception while writing) keeps the old file: the bytes go into a new temporary
// sibling, which Commit puts on the disk and renames over the old file in one step. Settings,
// presets, libraries and saved trees are all written this way.
class YReplacingFile {
 public:
  // Creates the temporary sibling; raises the file stream's create message when it cannot.
  explicit YReplacingFile(const YString& fileName);
  YReplacingFile(const YReplacingFile&) = delete;
  YReplacingFile& operator=(const YReplacingFile&) = delete;
  // Without a Commit the temporary file is deleted and the old file stays as it was.
  ~YReplacingFile();

  // Where the new contents go.
  YStream& GetStream() { return *stream; }
  // The new file takes the old one's place, with its permissions. Raises the stream's write message
  // when the bytes cannot be written out, or "Could not rename file ..." when the old file cannot
  // be replaced; the old file is kept either way and the temporary file deleted.
  void Commit();

  const YString& GetFileName() const { return fileName; }
  const YString& GetTemporaryName() const { return temporaryName; }

 private:
  void Discard();

  YString fileName;
  YString temporaryName;
  std::unique_ptr<YFileStream> stream;
};

// Replaces the file's contents by length bytes in one safe step.
void ReplaceFileContents(const YString& fileName, const void* data, std::int64_t length);
