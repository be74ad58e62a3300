// kelvory_embed library <output.cpp> <id>=<file>...
//
// Writes a C++ source that compiles a small resource library into the program and registers it
// with the framework state as the embedded resource library, which the first module loads. The
// library holds each file as one resource under its id, uncompressed, in the order given.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

struct Resource {
  std::string id;
  std::string bytes;
};

void AppendInt32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

void SetNumber(YXMLItem& item, const YHashedName& key, std::size_t value) {
  YVariant number;
  number.SetInt32(static_cast<std::int32_t>(value));
  item.SetAttribute(key, number);
}

// The library as YResourceLibrary reads it: {0, tree size, data size}, the tree, the data.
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
  YMemoryStream tree;
  root.SaveToStream(tree, true);
  std::string bytes;
  AppendInt32(bytes, 0);
  AppendInt32(bytes, static_cast<std::uint32_t>(tree.GetSize()));
  AppendInt32(bytes, static_cast<std::uint32_t>(data.size()));
  bytes.append(reinterpret_cast<const char*>(tree.GetData()), static_cast<std::size_t>(tree.GetSize()));
  return bytes + data;
}

std::string Source(const std::string& bytes) {
  std::string out =
      "// Made by kelvory_embed (tools/embed) at build time; do not edit.\n"
      "#include <cstdint>\n\n"
      "#include \"foundation/system/YLibraryGlobals.h\"\n\n"
      "namespace {\n\n"
      "alignas(16) const std::uint8_t kEmbeddedLibrary[] = {";
  char number[8];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out += "\n   ";
    std::snprintf(number, sizeof(number), " %u,", static_cast<unsigned char>(bytes[i]));
    out += number;
  }
  out +=
      "\n};\n\n"
      "struct Registration {\n"
      "  Registration() { YLibraryGlobals::SetEmbeddedResourceLibrary(kEmbeddedLibrary, sizeof(kEmbeddedLibrary)); }\n"
      "} registration;\n\n"
      "}  // namespace\n";
  return out;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kelvory_embed: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::string(argv[1]) != "library") {
    return Fail("usage: kelvory_embed library <output.cpp> <id>=<file>...");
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
    const std::string source = Source(LibraryBytes(resources));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source;
    if (!out) return Fail(std::string("cannot write ") + argv[2]);
  } catch (const YException&) {
    return Fail("the library could not be built");
  }
  return 0;
}
