/*
 * Turns the text of a drop into local paths. ParseDroppedFiles cuts the list into lines and passes
 * the candidates to LocalPath, which answers with an empty string for whatever it refuses, so one
 * bad line does not spoil the rest.
 */
#include "platform/windows/DroppedFiles.h"

#include <unistd.h>

#include <climits>

namespace platform {

namespace {

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// Folds only text and only ASCII letters, so start itself must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* start) {
  for (std::size_t index = 0; start[index] != 0; ++index) {
    if (index >= text.size()) return false;
    char unit = text[index];
    if (unit >= 'A' && unit <= 'Z') unit = char(unit - 'A' + 'a');
    if (unit != start[index]) return false;
  }
  return true;
}

bool IsThisHost(const std::string& host) {
  if (host.empty() || host == "localhost") return true;
  // Zero-filled and passed one byte short, so the name stays terminated even if it is cut off.
  char name[HOST_NAME_MAX + 1] = {};
  return gethostname(name, sizeof name - 1) == 0 && host == name;
}

// The path of a file URI of this machine; empty when it is none.
std::string LocalPath(const std::string& uri) {
  if (!StartsWithNoCase(uri, "file:")) return {};
  std::string rest = uri.substr(5);
  if (rest.compare(0, 2, "//") == 0) {
    // For "//localhost/tmp/a%20b" the slash is at 11, the host is the 9 characters from 2, and the
    // path becomes "/tmp/a b".
    std::size_t slash = rest.find('/', 2);
    if (slash == std::string::npos || !IsThisHost(rest.substr(2, slash - 2))) return {};
    rest = rest.substr(slash);
  }
  if (rest.empty() || rest[0] != '/') return {};
  std::string path;
  path.reserve(rest.size());
  for (std::size_t index = 0; index < rest.size(); ++index) {
    // A percent sign without two hex digits after it is kept as it stands. Decoding runs once, so
    // "%2541" yields "%41", not "A".
    if (rest[index] == '%' && index + 2 < rest.size() && HexValue(rest[index + 1]) >= 0 &&
        HexValue(rest[index + 2]) >= 0) {
      path.push_back(char(HexValue(rest[index + 1]) * 16 + HexValue(rest[index + 2])));
      index += 2;
      continue;
    }
    path.push_back(rest[index]);
  }
  // A decoded zero would cut the path short somewhere else.
  if (path.find('\0') != std::string::npos) return {};
  return path;
}

}  // namespace

std::vector<std::string> ParseDroppedFiles(const std::string& uriList) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  while (start < uriList.size()) {
    std::size_t end = uriList.find('\n', start);
    if (end == std::string::npos) end = uriList.size();
    std::string line = uriList.substr(start, end - start);
    // Without a final newline, end is the text's size and start passes it, which ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string path = LocalPath(line);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace platform
