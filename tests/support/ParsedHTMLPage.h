#pragma once

// A help page read back by libxml2's HTML parser, an independent reader of what the export writes:
// the errors it reports, and the document to walk or query.
#include <libxml/HTMLparser.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <string>
#include <vector>

class ParsedHTMLPage {
 public:
  explicit ParsedHTMLPage(const std::string& page) {
    xmlSetStructuredErrorFunc(this, &ParsedHTMLPage::OnError);
    document = htmlReadMemory(page.data(), static_cast<int>(page.size()), "page.html", "UTF-8",
                              HTML_PARSE_NONET | HTML_PARSE_NOWARNING);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
  }
  ~ParsedHTMLPage() {
    if (document != nullptr) xmlFreeDoc(document);
  }
  ParsedHTMLPage(const ParsedHTMLPage&) = delete;
  ParsedHTMLPage& operator=(const ParsedHTMLPage&) = delete;

  xmlDocPtr Document() const { return document; }
  const std::vector<std::string>& Errors() const { return errors; }

  // The string values of what an XPath expression selects.
  std::vector<std::string> Select(const char* path) const {
    std::vector<std::string> values;
    if (document == nullptr) return values;
    xmlXPathContextPtr context = xmlXPathNewContext(document);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path), context);
    if (result != nullptr && result->nodesetval != nullptr) {
      for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
        xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
        values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        xmlFree(text);
      }
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return values;
  }

 private:
  static void OnError(void* self, xmlErrorPtr error) {
    if (error == nullptr || error->level < XML_ERR_ERROR) return;
    static_cast<ParsedHTMLPage*>(self)->errors.emplace_back(error->message != nullptr ? error->message : "?");
  }

  xmlDocPtr document = nullptr;
  std::vector<std::string> errors;
};

// A fragment of the export framed as a page of its own.
inline std::string FramedHTMLPage(const std::string& body) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Help</title></head><body><div>" + body +
         "</div></body></html>\n";
}
