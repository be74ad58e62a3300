#include "storage/resources/YLargeResourceLibrary.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/streams/StreamHelpers.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "foundation/text/YFormatter.h"
#include "storage/resources/ReadBlock.h"
#include "storage/resources/YResourceWriteTask.h"
#include "storage/streams/YBZIP2Stream.h"
#include "storage/streams/YMD5Stream.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/TreeLimits.h"
#include "storage/tree/YXMLWalker.h"

namespace {

constexpr std::int32_t kTaskPriority = 2;
constexpr std::int64_t kBlock = 0x10000;

std::uint64_t ReadUInt(YStream& stream, std::int32_t byteCount) {
  std::uint8_t bytes[8];
  if (stream.Read(bytes, byteCount) != byteCount) ThrowReadError();
  std::uint64_t value = 0;
  for (std::int32_t i = byteCount - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

void WriteUInt(YStream& stream, std::uint64_t value, std::int32_t byteCount) {
  std::uint8_t bytes[8];
  for (std::int32_t i = 0; i < byteCount; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  stream.Write(bytes, byteCount);
}

[[noreturn]] void ThrowDefinitionSize(std::uint64_t size) {
  throw YException(YFormatter("Invalid large resource library format (incorrect definition size {0}).").ArgUInt(size));
}

// The definition compressed once more, inflated; at most as much as any tree may inflate to.
YBuffer InflateDefinition(const YBuffer& stored, std::int32_t flags) {
  YMemoryStream source;
  source.AttachBuffer(stored);
  YMemoryStream inflated;
  YBZIP2Stream bzip2;
  YZLIBStream zlib;
  YStream* reading = &zlib;
  if ((flags & kResourceBZIP2) != 0) {
    bzip2.Open(&source, false, 100);
    reading = &bzip2;
  } else {
    zlib.Open(&source, false, 100);
    zlib.SetTransformEnabled((flags & kResourceTransform) != 0);
  }
  std::vector<std::uint8_t> block(kBlock);
  try {
    for (;;) {
      const std::int64_t got = reading->Read(block.data(), kBlock);
      if (got > 0) {
        if (got > kMaxInflatedTreeBytes - inflated.GetSize()) ThrowResourceLibraryCorrupt();
        inflated.Write(block.data(), got);
      }
      if (got < kBlock) break;
    }
  } catch (const YException&) {
    ThrowResourceLibraryCorrupt();
  }
  return inflated.TakeBuffer();
}

// The digest of a block of bytes.
void DigestOf(const std::uint8_t* data, std::int64_t size, std::uint8_t (&digest)[YMD5Stream::kDigestSize]) {
  YMD5Stream md5;
  for (std::int64_t at = 0; at < size; at += kBlock) md5.Write(data + at, std::min(kBlock, size - at));
  md5.Finish();
  md5.GetDigest(digest);
}

// The tasks of one batch. Whatever ends the write early, no task is destroyed while a worker
// may still run it.
class TaskBatch {
 public:
  ~TaskBatch() { WaitAll(); }

  void Add(std::unique_ptr<YResourceWriteTask> task) { tasks.push_back(std::move(task)); }
  std::size_t GetCount() const { return tasks.size(); }

  // Queues every task, waits for all of them, collects their failures and empties the batch.
  void Run(YWorkerPool& pool, YString& failures) {
    for (const auto& task : tasks) pool.AddTask(task.get(), kTaskPriority, true);
    WaitAll();
    for (const auto& task : tasks) {
      if (task->GetErrorText().IsEmpty()) continue;
      // Each failure names its item by the path it was written from, when it has one.
      if (!failures.IsEmpty()) failures.Append(u'\n');
      failures.Append(task->GetItem().GetAttributeString("path", task->GetItem().GetName()));
      failures.Append(YString(": "));
      failures.Append(task->GetErrorText());
    }
    tasks.clear();
  }

 private:
  void WaitAll() {
    for (const auto& task : tasks) task->Wait(false);
  }

  std::vector<std::unique_ptr<YResourceWriteTask>> tasks;
};

}  // namespace

void ThrowResourceLibraryCorrupt() { throw YException("Resource library file is corrupt."); }

void YLargeResourceLibrary::Open(const YString& fileName) {
  // The plug-in maps only its own libraries: a file that another process cuts shorter while it is
  // mapped stops the process with SIGBUS on the next read of a page past its new end.
  mapped.Open(fileName);
  ReadDefinition(mapped);
}

void YLargeResourceLibrary::ReadDefinition(YStream& source) {
  stream = &source;
  definition.Clear();
  const std::int64_t fileSize = source.GetSize();
  if (fileSize < kTrailerSize) ThrowReadError();
  source.Seek(-kTrailerSize, 2);
  std::uint8_t storedDigest[YMD5Stream::kDigestSize];
  if (source.Read(storedDigest, sizeof storedDigest) != static_cast<std::int64_t>(sizeof storedDigest)) ThrowReadError();
  const std::uint64_t storedSize = ReadUInt(source, 8);
  flags = static_cast<std::int32_t>(ReadUInt(source, 4));
  if (storedSize > kMaxDefinitionSize) ThrowDefinitionSize(storedSize);
  const auto size = static_cast<std::int64_t>(storedSize);
  if (size > fileSize - kTrailerSize) ThrowResourceLibraryCorrupt();

  source.Seek(-(size + kTrailerSize), 2);
  YBuffer bytes = ReadBlock(source, size);
  if (bytes.GetSize() != size) ThrowResourceLibraryCorrupt();
  if ((flags & kResourceDefinitionCompressed) != 0) bytes = InflateDefinition(bytes, flags);

  std::uint8_t digest[YMD5Stream::kDigestSize];
  DigestOf(bytes.GetData(), bytes.GetSize(), digest);
  if (std::memcmp(digest, storedDigest, sizeof digest) != 0) ThrowResourceLibraryCorrupt();

  YMemoryStream tree;
  tree.AttachBuffer(bytes);
  definition.LoadFromStream(tree);
}

std::unique_ptr<YLargeResourceEntryStream> YLargeResourceLibrary::OpenEntry(YXMLItem& item) {
  const std::int64_t start = item.GetRequiredAttribute("filestart").AsInt64();
  const std::int64_t size = item.GetRequiredAttribute("filesize").AsInt64();
  if (stream == nullptr) ThrowResourceLibraryCorrupt();
  const std::uint8_t* view = stream == &mapped ? mapped.GetView() : nullptr;
  // A stream that cannot tell its size bounds nothing; its reads simply end.
  std::int64_t extent = std::numeric_limits<std::int64_t>::max();
  try {
    extent = stream->GetSize();
  } catch (const YException&) {
    if (view != nullptr) throw;
  }
  const bool compressed = (flags & kResourceEntriesCompressed) != 0;
  // A compressed entry is bounded by the end of the view; the decompressor stops there.
  if (start < 0 || size < 0 || start > extent || (!compressed && size > extent - start)) ThrowResourceLibraryCorrupt();

  using Packing = YLargeResourceEntryStream::Packing;
  const Packing packing = !compressed ? Packing::kRaw : (flags & kResourceBZIP2) != 0 ? Packing::kBZIP2 : Packing::kZLIB;
  auto entry = std::make_unique<YLargeResourceEntryStream>();
  entry->Attach(view, view != nullptr ? extent : 0, stream, start, size, packing, (flags & kResourceTransform) != 0);
  return entry;
}

void YLargeResourceLibrary::Write(const YString& basePath, YXMLItem& tree, YStream& output,
                                  YResourceSourceOpener& opener, std::int32_t flags) {
  if ((flags & kResourceEntriesCompressed) != 0 && (flags & kResourceSequential) == 0) {
    WriteInParallel(basePath, tree, output, opener, flags);
  } else {
    WriteSequentially(basePath, tree, output, opener, flags);
  }
  WriteDefinition(tree, output, flags);
}

void YLargeResourceLibrary::WriteSequentially(const YString& basePath, YXMLItem& tree, YStream& output,
                                              YResourceSourceOpener& opener, std::int32_t flags) {
  const std::int64_t basePosition = output.GetPosition();
  YXMLWalker walker;
  for (walker.Begin(&tree); walker.Next();) {
    YXMLItem& item = *walker.GetCurrent();
    std::unique_ptr<YStream> source = opener.OpenSource(basePath, item);
    if (source == nullptr) continue;
    const std::int64_t start = output.GetPosition();
    const std::int64_t size = CopyPacked(*source, output, (flags & kResourceEntriesCompressed) != 0, flags);
    SetEntryPlace(item, start - basePosition, size);
  }
}

void YLargeResourceLibrary::WriteInParallel(const YString& basePath, YXMLItem& tree, YStream& output,
                                            YResourceSourceOpener& opener, std::int32_t flags) {
  const std::int64_t basePosition = output.GetPosition();
  YWorkerPool& pool = YLibraryGlobals::Get().GetDefaultPool();
  pool.SetThreadCount(-1);
  YCriticalSection lock;
  TaskBatch batch;
  YString failures;
  YXMLWalker walker;
  // Sources are opened here; the tasks read and delete them on the workers. The walk and the
  // openers touch the tree only while no task runs.
  for (walker.Begin(&tree); walker.Next() && failures.IsEmpty();) {
    YXMLItem& item = *walker.GetCurrent();
    std::unique_ptr<YStream> source = opener.OpenSource(basePath, item);
    if (source == nullptr) continue;
    batch.Add(std::make_unique<YResourceWriteTask>(item, std::move(source), flags, output, lock, basePosition));
    if (batch.GetCount() == static_cast<std::size_t>(kBatchSize)) batch.Run(pool, failures);
  }
  batch.Run(pool, failures);
  if (!failures.IsEmpty()) {
    YString message("Could not write every resource library entry:\n");
    message.Append(failures);
    throw YException(message);
  }
}

void YLargeResourceLibrary::WriteDefinition(const YXMLItem& tree, YStream& output, std::int32_t flags) {
  YMemoryStream saved;
  tree.SaveToStream(saved, true);
  YMemoryStream packed;
  YMemoryStream* stored = &saved;
  if ((flags & kResourceDefinitionCompressed) != 0) {
    saved.Seek(0, 0);
    CopyPacked(saved, packed, true, flags);
    stored = &packed;
  }
  // A longer definition would make a file that no reader accepts.
  if (stored->GetSize() > kMaxDefinitionSize) ThrowDefinitionSize(static_cast<std::uint64_t>(stored->GetSize()));
  const std::int64_t definitionStart = output.GetPosition();
  output.Write(stored->GetData(), stored->GetSize());
  const std::int64_t definitionEnd = output.GetPosition();

  std::uint8_t digest[YMD5Stream::kDigestSize];
  DigestOf(saved.GetData(), saved.GetSize(), digest);
  output.Write(digest, sizeof digest);
  WriteUInt(output, static_cast<std::uint64_t>(definitionEnd - definitionStart), 8);
  WriteUInt(output, static_cast<std::uint32_t>(flags), 4);
}
