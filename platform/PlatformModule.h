#pragma once

#include <cstddef>
#include <cstdint>

// The services a plug-in library needs of the system when a host first calls it.
namespace platform {

// The full path of the shared library this code is linked into (the program's own path when it is
// linked into the program), with links and "." or ".." resolved, copied into path and terminated.
// Returns its length in bytes, or 0 when the system cannot tell or it does not fit.
std::size_t GetOwnLibraryPath(char* path, std::size_t capacity);

// The process-wide system services a module starts: networking, and the component services of
// other systems, which this one does not have. 0 when they are ready; each successful start is
// matched by one stop.
std::int32_t StartSystemServices();
void StopSystemServices();
// Test seam: while set, StartSystemServices fails with a non-zero result.
void SetSystemServicesFailing(bool failing);

// Denormal inputs read as zero and denormal results flush to zero (with the underflow exception
// masked) on the calling thread: MXCSR bits 0x0040, 0x8000 and 0x0800.
void SetFlushDenormalsToZero();

}  // namespace platform
