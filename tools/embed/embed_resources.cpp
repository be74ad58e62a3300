// kelvory_embed library <output.cpp> <id>=<file>...
// kelvory_embed tree <output.cpp> <symbol> <file.xml>
//
// library: writes a C++ source that compiles a small resource library into the program and
// registers it with the framework state as the embedded resource library, which the first module
// loads. The library holds each file as one resource under its id, uncompressed, in the order given.
//
// tree: reads an XML document into a tree and writes a C++ source that defines <symbol> (the bytes)
// and <symbol>Size: the tree as YBX through zlib at level 9, ready for YXMLItem::LoadFromStream.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/memory/YBuffer.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "storage/resources/YResourceLibrary.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

struct Resource {
  std::string id;
  std::string bytes;
};

void SetNumber(YXMLItem& item, const YHashedName& key, std::size_t value) {
  YVariant number;
  number.SetInt32(static_cast<std::int32_t>(value));
  item.SetAttribute(key, number);
}

// The library as YResourceLibrary reads it.
std::string LibraryBytes(const std::vector<Resource>& resources) {
  YXMLItem root("library");
  YXMLItem* list = root.AddSubItem("resources");
  std::string data;
  for (const Resource& resource : resources) {
    YXMLItem* item = list->AddSubItem("resource");
    YVariant id;
    id.SetString(YString::FromLatin1(resource.id.c_str()));
    item->SetAttribute("id", id);
    SetNumber(*item, "offset", data.size());
    SetNumber(*item, "size", resource.bytes.size());
    data += resource.bytes;
  }
  YMemoryStream library;
  WriteResourceLibrary(library, root, data.data(), static_cast<std::int64_t>(data.size()));
  return std::string(reinterpret_cast<const char*>(library.GetData()), static_cast<std::size_t>(library.GetSize()));
}

constexpr const char* kGeneratedHeader = "// Made by kelvory_embed (tools/embed) at build time; do not edit.\n";

// The bytes as the items of a C array initialiser, sixteen to a line.
std::string ArrayItems(const std::string& bytes) {
  std::string out;
  char number[8];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out += "\n   ";
    std::snprintf(number, sizeof(number), " %u,", static_cast<unsigned char>(bytes[i]));
    out += number;
  }
  return out;
}

std::string LibrarySource(const std::string& bytes) {
  std::string out = std::string(kGeneratedHeader) +
      "#include <cstdint>\n\n"
      "#include \"foundation/system/YLibraryGlobals.h\"\n\n"
      "namespace {\n\n"
      "alignas(16) const std::uint8_t kEmbeddedLibrary[] = {";
  out += ArrayItems(bytes);
  out +=
      "\n};\n\n"
      // Named for what it registers: the file shares a unity batch with the target's own sources.
      "struct EmbeddedLibraryRegistration {\n"
      "  EmbeddedLibraryRegistration() {\n"
      "    YLibraryGlobals::SetEmbeddedResourceLibrary(kEmbeddedLibrary, sizeof(kEmbeddedLibrary));\n"
      "  }\n"
      "} embeddedLibraryRegistration;\n\n"
      "}  // namespace\n";
  return out;
}

std::string TreeSource(const std::string& symbol, const std::string& bytes) {
  return std::string(kGeneratedHeader) +
         "#include <cstddef>\n"
         "#include <cstdint>\n\n"
         "extern const std::uint8_t " + symbol + "[];\n"
         "extern const std::size_t " + symbol + "Size;\n\n"
         "alignas(16) const std::uint8_t " + symbol + "[] = {" + ArrayItems(bytes) + "\n};\n"
         "const std::size_t " + symbol + "Size = sizeof(" + symbol + ");\n";
}

// A C++ identifier, so the symbol cannot break the generated source.
bool IsIdentifier(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (char unit : text) {
    if (!std::isalnum(static_cast<unsigned char>(unit)) && unit != '_') return false;
  }
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kelvory_embed: %s\n", message.c_str());
  return 1;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

int WriteSource(const char* path, const std::string& source) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << source;
  if (!out) return Fail(std::string("cannot write ") + path);
  return 0;
}

int EmbedTree(const char* output, const std::string& symbol, const std::string& path) {
  if (!IsIdentifier(symbol)) return Fail("not a C++ identifier: " + symbol);
  std::string text;
  if (!ReadFile(path, text)) return Fail("cannot read " + path);
  try {
    YMemoryStream xml;
    xml.Write(text.data(), static_cast<std::int64_t>(text.size()));
    xml.Seek(0, 0);
    YXMLItem root;
    // A broken document must stop the build, not embed what was read of it.
    root.LoadFromStreamChecked(xml);
    YMemoryStream ybx;
    root.SaveToStream(ybx, true);
    const std::string bytes(reinterpret_cast<const char*>(ybx.GetData()), static_cast<std::size_t>(ybx.GetSize()));
    return WriteSource(output, TreeSource(symbol, bytes));
  } catch (const YException& error) {
    const YBuffer message = error.GetMessage().ToCharBuffer(true);
    return Fail(path + ": " + reinterpret_cast<const char*>(message.GetData()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "tree") return EmbedTree(argv[2], argv[3], argv[4]);
  if (argc < 4 || std::string(argv[1]) != "library") {
    return Fail("usage: kelvory_embed library <output.cpp> <id>=<file>...\n"
                "       kelvory_embed tree <output.cpp> <symbol> <file.xml>");
  }
  std::vector<Resource> resources;
  for (int i = 3; i < argc; ++i) {
    const std::string argument = argv[i];
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos || equals == 0) return Fail("not <id>=<file>: " + argument);
    std::ifstream in(argument.substr(equals + 1), std::ios::binary);
    if (!in) return Fail("cannot read " + argument.substr(equals + 1));
    resources.push_back({argument.substr(0, equals), std::string(std::istreambuf_iterator<char>(in), {})});
  }
  try {
    return WriteSource(argv[2], LibrarySource(LibraryBytes(resources)));
  } catch (const YException&) {
    return Fail("the library could not be built");
  }
}
