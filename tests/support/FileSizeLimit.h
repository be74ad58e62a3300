#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

// While it lives, no file of this process can grow beyond a few bytes: writes past the limit fail
// (EFBIG) as on a full disk, for root as well. The signal the system sends then is ignored.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes) {
    previousHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = bytes;
    applied = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);
  }
  bool IsApplied() const { return applied; }

 private:
  rlimit previous{};
  void (*previousHandler)(int) = nullptr;
  bool applied = false;
};
