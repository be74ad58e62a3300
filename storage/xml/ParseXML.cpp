/*
 * Turns the tokenizer's input into handler calls in one forward pass. It keeps no stack of open
 * elements, so matching a closing tag to its opening one is left to the handler. Run alternates
 * between the text up to the next '<' and the one construct behind it, which ReadConstruct picks
 * by the first delimiter. Attributes gather in `pending` until the tag ends and are cleared after
 * each report or instruction, so none reach the next element. A true from the construct readers
 * means that the handler wants no more; syntax errors leave as exceptions.
 */
#include "storage/xml/ParseXML.h"

#include <utility>

#include "foundation/text/YTextCodec.h"
#include "foundation/text/YTextReader.h"
#include "storage/tree/YXMLAttribute.h"
#include "storage/xml/XMLEntityTable.h"
#include "storage/xml/YXMLHandler.h"
#include "storage/xml/YXMLTokenizer.h"

namespace {

// A 0 from ReadDelimiter means that no delimiter stood next; the message then shows a blank
// instead of a zero unit.
YString UnitText(char16_t unit) { return unit == 0 ? YString(" ") : YString::FromUnits(&unit, 1); }

class Parser {
 public:
  Parser(YXMLHandler& handler, YXMLTokenizer& input)
      : handler(handler), input(input), entities(XMLEntityTable::Get()) {}

  bool Run() {
    bool markup = false;
    for (;;) {
      const YString text = entities.Decode(input.ReadText(u'<'));
      if (!text.IsEmpty() && handler.OnText(text)) return true;
      // Input without any '<', such as "abc", ends in the first round with `markup` still false;
      // after "<a>" a later round ends with true.
      if (input.IsEnd()) return markup;
      markup = true;
      if (ReadConstruct()) return true;
    }
  }

 private:
  bool ReadConstruct() {
    switch (input.ReadDelimiter()) {
      case u'/':
        return ReadClosingTag();
      case u'!':
        return ReadDeclaration();
      // No delimiter behind the '<', so a name follows. '?' is not a delimiter either: "<?xml"
      // comes through here as an element named "?xml".
      case 0:
        return ReadElement();
      default:
        // A stray '<', '>', '"' or '=' behind '<' is dropped.
        return false;
    }
  }

  bool ReadClosingTag() {
    const YString name = input.ReadToken();
    if (input.ReadDelimiter() != u'>') ThrowInvalidXML("Invalid closing element syntax. '{0}'", name);
    return Report(name, true);
  }

  bool ReadDeclaration() {
    char16_t kind;
    if (!input.SkipBlanks() || !input.TakeUnit(kind)) return false;
    if (kind == u'[') {
      YString word = input.ReadText(u'[');
      // Read before the word is checked, so a section of another kind is skipped whole. Unlike the
      // text in Run, the content is not entity-decoded: "&lt;" in CDATA stays four characters.
      YString content = input.ReadUntilString("]]>");
      word.TrimLeft();
      word.TrimRight();
      if (word.CompareNoCase("CDATA") != 0) return false;
      content.TrimLeft();
      content.TrimRight();
      return !content.IsEmpty() && handler.OnText(content);
    }
    // A comment must be skipped to its own end mark, since its body may hold '>' as in "<b>".
    if (kind == u'-') {
      input.ReadUntilString("-->");
    } else {
      // DOCTYPE and the like; a '>' inside them ends them early.
      input.ReadUntilChar(u'>', true);
    }
    return false;
  }

  bool ReadElement() {
    const YString name = input.ReadToken();
    if (name.IsEmpty()) ThrowInvalidXML("No element name found. '{0}'", " ");
    const bool instruction = name[0] == u'?';
    // Each round takes one attribute or ends the tag: `<a x="1" y=2>` makes two rounds that append
    // and a third that finds '>'.
    for (;;) {
      const char16_t delimiter = input.ReadDelimiter();
      if (delimiter != 0) return FinishElement(name, instruction, delimiter);
      const YString attributeName = input.ReadToken();
      if (attributeName == YString("?")) {
        const char16_t end = input.ReadDelimiter();
        if (end != u'>') ThrowInvalidXML("Invalid special element sequence. '{0}'", UnitText(end));
        if (instruction) return FinishInstruction();
        return Report(name, true);
      }
      const char16_t equals = input.ReadDelimiter();
      if (equals != u'=') ThrowInvalidXML("Invalid character found where attribute was expected. '{0}'", UnitText(equals));
      // A quoted value runs to the next quote; a bare one is a token, a stray delimiter is dropped.
      const YString value = input.ReadDelimiter() == u'"' ? input.ReadUntilChar(u'"', false) : input.ReadToken();
      // Decoded only after the value has been cut out, so a "&quot;" inside it cannot end it
      // early.
      AppendAttribute(attributeName, entities.Decode(value));
    }
  }

  bool FinishElement(const YString& name, bool instruction, char16_t delimiter) {
    if (delimiter == u'>') return instruction ? FinishInstruction() : Report(name, false);
    if (delimiter != u'/') {
      ThrowInvalidXML("Special character found where attribute was expected. '{0}'", UnitText(delimiter));
    }
    const char16_t end = input.ReadDelimiter();
    if (end != u'>') ThrowInvalidXML("Invalid element finishing sequence. '{0}'", UnitText(end));
    if (instruction) return FinishInstruction();
    // An empty element opens and closes at once.
    return Report(name, false) || Report(name, true);
  }

  // The encoding instruction switches the codec for every following line; the handler never sees
  // an instruction.
  bool FinishInstruction() {
    YTextReader* source = input.GetSource();
    // Points into `pending`, so the codec has to be chosen before the list is cleared.
    const YVariant* encoding = FindEncoding();
    if (source != nullptr && encoding != nullptr) source->SetCodec(FindTextCodec(encoding->AsString()));
    pending.Clear();
    return false;
  }

  // Clearing after the call frees the attributes that the handler left in the list.
  bool Report(const YString& name, bool closing) {
    const bool complete = handler.OnElement(name, pending, closing);
    pending.Clear();
    return complete;
  }

  // Values are stored as text whatever they look like; YVariant converts when a number is asked
  // for. Repeated names are not checked for here.
  void AppendAttribute(const YString& name, const YString& value) {
    YHashedName key;
    key.Assign(name);
    YVariant text;
    text.SetString(value);
    pending.Append(std::move(key), std::move(text));
  }

  // The first match wins, with case ignored; null when the instruction names no encoding, which
  // leaves the codec as it is.
  const YVariant* FindEncoding() const {
    for (const YXMLAttribute* attribute = pending.GetFirst(); attribute != nullptr; attribute = attribute->GetNext()) {
      if (attribute->GetName().GetText().CompareNoCase("encoding") == 0) return &attribute->GetValue();
    }
    return nullptr;
  }

  YXMLHandler& handler;
  YXMLTokenizer& input;
  const XMLEntityTable& entities;
  YXMLAttributeList pending;
};

}  // namespace

bool ParseXML(YXMLHandler& handler, YXMLTokenizer& input) { return Parser(handler, input).Run(); }
