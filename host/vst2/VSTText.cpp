/*
 * Copies the 8-bit form of a text into a host field, cut to the limit and closed with a zero.
 */
#include "host/vst2/VSTText.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/YBuffer.h"

void WriteHostText(char* field, const YString& text, std::int32_t maxCharacters) {
  const YBuffer bytes = text.ToCharBuffer(false);
  // A negative limit counts as 0. With a limit of 24, a 30-byte text is cut to 24 bytes and the
  // zero lands in field[24].
  const std::int64_t count = std::clamp<std::int64_t>(bytes.GetSize(), 0, std::max(maxCharacters, 0));
  if (count > 0) std::memcpy(field, bytes.GetData(), static_cast<std::size_t>(count));
  field[count] = 0;
}
