// Help mark-up comes from plug-in definitions and settings: any text, through the conversion, the
// icon replacement and the page's safety step, must give a fragment an HTML parser reads without
// errors, holding no element but the few the help page allows.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/text/UTF8Conversion.h"
#include "gui/editors/help/HelpMarkupHTML.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/ParsedHTMLPage.h"

namespace {

bool IsAllowedElement(std::string_view name) {
  for (const char* allowed : {"html", "head", "meta", "title", "body", "div", "span", "br", "h2", "h3", "b", "i"}) {
    if (name == allowed) return true;
  }
  return false;
}

bool IsSpanClass(std::string_view name) {
  for (const char* allowed : {"name", "shortcut", "shortcutnop", "control", "value", "range", "reference",
                              "symbol", "example", "cred", "cblue", "cgreen", "module"}) {
    if (name == allowed) return true;
  }
  return false;
}

void CheckElements(xmlNodePtr node) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const std::string_view name = reinterpret_cast<const char*>(node->name);
    FuzzCheck(IsAllowedElement(name));
    if (name == "span") {
      xmlChar* spanClass = xmlGetProp(node, reinterpret_cast<const xmlChar*>("class"));
      FuzzCheck(spanClass != nullptr && IsSpanClass(reinterpret_cast<const char*>(spanClass)));
      xmlFree(spanClass);
    }
    CheckElements(node->children);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 14) return 0;
  YString markup;
  for (std::size_t i = 0; i < size; ++i) markup.Append(static_cast<char16_t>(data[i]));
  YString html = ConvertHelpMarkupToHTML(markup);
  ReplaceHelpIconTags(html);
  const YBuffer utf8 = ConvertToUTF8(MakeHelpHTMLSafe(html), false);
  const std::string fragment(reinterpret_cast<const char*>(utf8.GetData()), static_cast<std::size_t>(utf8.GetSize()));
  const ParsedHTMLPage page(FramedHTMLPage(fragment));
  FuzzCheck(page.Document() != nullptr && page.Errors().empty());
  CheckElements(xmlDocGetRootElement(page.Document()));
  return 0;
}
