#pragma once

class YXMLHandler;
class YXMLTokenizer;

// Runs the forgiving XML parser over the input and reports elements and text to the handler:
// elements with double-quoted or bare attribute values, text collapsed to single blanks, CDATA
// sections, comments and declarations (skipped), the instruction that declares the encoding (which
// switches the reader's codec), and the six entities. True when the handler declared the document
// complete or at least one '<' was found; malformed markup raises "Invalid file contents. ..."
// (code 0x100).
bool ParseXML(YXMLHandler& handler, YXMLTokenizer& input);
