// Host chunks, presets and pasted settings reach the checked tree loader from outside: any bytes
// must load or raise a YException, and a failed load must leave the tree it was given untouched.
// A loaded tree must save and load again; after the first round, which may narrow numbers and
// normalise texts, further rounds give the same bytes. (Compare cannot judge that: a NaN value
// never equals itself.) The plain loader must survive the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "storage/tree/YXMLItem.h"
#include "storage/tree/YXMLWalker.h"

namespace {

std::string Saved(const YXMLItem& item, bool compress) {
  YMemoryStream stream;
  item.SaveToStream(stream, compress);
  return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

void LoadSaved(YXMLItem& item, const std::string& bytes) {
  YMemoryStream stream;
  stream.Attach(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  item.LoadFromStreamChecked(stream);
}

// Items of the tree through the links, to check the walker against.
std::int64_t CountItems(const YXMLItem& root) {
  std::int64_t count = 1;
  for (const YXMLItem* node = root.GetFirstSubItem(); node != nullptr;) {
    ++count;
    if (node->GetFirstSubItem() != nullptr) {
      node = node->GetFirstSubItem();
      continue;
    }
    while (node->GetNext() == nullptr && node->GetParent() != &root) node = node->GetParent();
    node = node->GetNext();
  }
  return count;
}

void CheckRoundTrips(const YXMLItem& loaded, bool compress) {
  YXMLItem second, third;
  LoadSaved(second, Saved(loaded, compress));
  const std::string settled = Saved(second, compress);
  LoadSaved(third, settled);
  if (Saved(third, compress) != settled) std::abort();
  (void)third.Compare(second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YMemoryStream source;
  source.Attach(data, static_cast<std::int64_t>(size));
  YXMLItem tree("current");
  tree.AddSubItem("kept");
  try {
    tree.LoadFromStreamChecked(source);
  } catch (const YException&) {
    if (tree.GetName() != YString("current") || tree.GetSubItemCount() != 1) std::abort();
    tree.Clear();
  }
  YXMLWalker walker;
  std::int64_t visited = 0;
  for (walker.Begin(&tree); walker.Next();) ++visited;
  if (visited != CountItems(tree)) std::abort();
  CheckRoundTrips(tree, false);
  CheckRoundTrips(tree, true);

  YMemoryStream again;
  again.Attach(data, static_cast<std::int64_t>(size));
  YXMLItem plain;
  try {
    plain.LoadFromStream(again);
  } catch (const YException&) {
  }
  return 0;
}
