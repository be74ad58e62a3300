#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "storage/resources/YResourceSourceOpener.h"
#include "storage/tree/YXMLItem.h"

// Large resource libraries for the tests, the fuzz seeds and the benchmark: sources held in
// memory, found by the "path" attribute of "file" items as the standard opener finds files.

// A source that fails after it has handed out its first block, as a disk that goes away would.
class FailingSource : public YStream {
 public:
  std::int64_t Read(void* buffer, std::int64_t length) override {
    if (served) throw YException("The source went away.", kErrorStreamData);
    served = true;
    for (std::int64_t i = 0; i < length; ++i) static_cast<char*>(buffer)[i] = 'f';
    return length;
  }
  std::int64_t GetSize() override { return 1000; }

 private:
  bool served = false;
};

class MemoryOpener : public YResourceSourceOpener {
 public:
  std::unique_ptr<YStream> OpenSource(const YString&, YXMLItem& item) override {
    if (item.GetParent() == nullptr || item.GetName().CompareNoCase("file") != 0) return nullptr;
    const YString pathText = item.GetRequiredAttribute("path").AsString();
    std::string path;
    for (std::int32_t i = 0; i < pathText.GetLength(); ++i) path += static_cast<char>(pathText[i]);
    if (failing.count(++opened) != 0) return std::make_unique<FailingSource>();
    const std::string& bytes = files.at(path);
    auto stream = std::make_unique<YMemoryStream>();
    stream->Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream->Seek(0, 0);
    return stream;
  }

  std::map<std::string, std::string> files;
  // The sources that fail, by their number in the order of opening (from 1).
  std::set<int> failing;
  int opened = 0;
};

inline YXMLItem* AddPathChild(YXMLItem& parent, const char* name, const std::string& path) {
  YXMLItem* item = parent.AddSubItem(YString::FromLatin1(name));
  YVariant value;
  value.SetString(YString::FromLatin1(path.c_str()));
  item->SetAttribute("path", value);
  return item;
}

// count "file" items spread over a few nested "dir" items, with contents from empty to sizeBound
// bytes, half of them compressible text and half noise.
inline void AddSampleFiles(YXMLItem& root, MemoryOpener& opener, int count, std::size_t sizeBound, std::uint32_t seed) {
  std::mt19937 random(seed);
  YXMLItem* folders[3] = {&root, AddPathChild(root, "dir", "presets"), nullptr};
  folders[2] = AddPathChild(*folders[1], "dir", "presets/deep");
  for (int i = 0; i < count; ++i) {
    const std::string path = "file" + std::to_string(i) + ".preset";
    AddPathChild(*folders[i % 3], "file", path);
    std::string bytes(i == 0 ? 0 : random() % (sizeBound + 1), '\0');
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      bytes[at] = i % 2 == 0 ? static_cast<char>('a' + (at / 7 + i) % 26) : static_cast<char>(random());
    }
    opener.files[path] = bytes;
  }
}
