// Every name the system can give (any bytes but zero) must decode without reading past its end and
// come back as exactly the same bytes, so a listed file always reopens.
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "storage/files/FileNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string name(reinterpret_cast<const char*>(data), size);
  name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
  const YString decoded = DecodeSystemName(name.c_str());
  if (decoded.GetLength() > 2 * static_cast<std::int64_t>(name.size())) std::abort();
  const SystemPath back(decoded);
  if (!back.IsValid() || std::strcmp(back.Get(), name.c_str()) != 0) std::abort();
  return 0;
}
