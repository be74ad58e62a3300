/*
 * Follows the open element with one pointer: an opening name moves it down to a new child, a
 * closing name moves it back to the parent. Text goes to the element that is open at that moment.
 * OnElement returns true only when the root closes.
 */
#include "storage/xml/YXMLTreeBuilder.h"

#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "storage/tree/TreeLimits.h"
#include "storage/tree/YXMLItem.h"
#include "storage/xml/YXMLTokenizer.h"

bool YXMLTreeBuilder::OnElement(const YString& name, YXMLAttributeList& attributes, bool closing) {
  if (closing) {
    // Case is ignored, so "Item" may be closed by "item".
    if (current == nullptr || current->GetName().CompareNoCase(name) != 0) {
      ThrowInvalidXML("Invalid closing element name.");
    }
    // The item read into may be a child of a larger tree: its own parent is out of reach.
    current = current == &root ? nullptr : current->GetParent();
    --depth;
    return current == nullptr;
  }
  if (current == nullptr) {
    root.SetName(name);
    current = &root;
    opened = true;
  } else {
    // The root counts as depth 1, so kMaxTreeDepth elements may be open at once and one more
    // raises.
    if (depth == kMaxTreeDepth) ThrowTreeTooDeep();
    current = current->AddSubItem(name);
  }
  ++depth;
  current->TakeAttributes(attributes);
  return false;
}

bool YXMLTreeBuilder::OnText(const YString& text) {
  YString trimmed(text);
  trimmed.TrimLeft();
  trimmed.TrimRight();
  // Blank text is dropped before the check below, so it may stand outside the root.
  if (trimmed.IsEmpty()) return false;
  if (current == nullptr) {
    throw YException(StartFormat("Text outside of any element. '{0}'").ArgString(trimmed.Mid(0, 32)));
  }
  YVariant& value = current->GetValue();
  if (!value.IsEmpty()) value.AppendText(" ");
  value.AppendText(trimmed);
  return false;
}
