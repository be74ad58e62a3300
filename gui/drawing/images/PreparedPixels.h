#pragma once

#include <cstdint>

// One block of 32-bit pixels made ahead on another thread with its pages in place, so that the
// first bitmap of that many pixels (the editor's first back buffer) finds them faulted in as a
// later one finds the heap's. Prepare may run on any thread, Take and Drop on any other; a block
// nobody took goes with Drop or the library.
class PreparedPixels {
 public:
  // Makes a block of that many opaque white pixels unless one waits; nothing for a count outside
  // the image limits.
  static void Prepare(std::int32_t width, std::int32_t height);
  // The waiting block when it holds exactly that many pixels, for delete[] by the taker; else
  // null, and a block of another count keeps waiting.
  static std::uint32_t* Take(std::int64_t count);
  static void Drop();
  // Whether a block waits, for tests.
  static bool IsWaiting();
};
