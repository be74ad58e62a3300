#pragma once

#include "foundation/text/YString.h"

class YXMLAttributeList;

// What the XML parser reports to: the tree builder, or the GUI code's own reader of descriptions.
class YXMLHandler {
 public:
  virtual ~YXMLHandler() = default;
  // An element opens (closing false, with its attributes in document order) or closes (closing
  // true, attributes empty). The handler may take the attribute nodes over; the parser frees what
  // is left. True when the document is complete.
  virtual bool OnElement(const YString& name, YXMLAttributeList& attributes, bool closing) = 0;
  // A piece of element text, entities decoded, or a CDATA section; true stops the parse.
  virtual bool OnText(const YString& text) = 0;
};
