#include "storage/resources/YResource.h"

#include "foundation/system/YException.h"

YStream& YResource::OpenStream() {
  memory.Seek(0, 0);
  if (!IsCompressed()) return memory;
  if (inflating == nullptr) inflating = std::make_unique<YZLIBStream>();
  inflating->Open(&memory, false, 100);
  if (builtIn) inflating->SkipCheckValue();
  return *inflating;
}

YMemoryStream& YResource::GetMemoryStream() {
  if (IsCompressed()) throw YException("Attempt to attach compressed resource using memory-stream.");
  memory.Seek(0, 0);
  return memory;
}
