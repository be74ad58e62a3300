/*
 * Paints a fixed text in a skin's font: ReadTemplate transforms and stores the text and sets the
 * size, and PaintBackground draws it unless it is empty.
 */
#include "gui/binding/skinned/YSkinnedText.h"

#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"

YSkinnedText::YSkinnedText(YControl* parent, const YString& name) : YControl(parent, name) {
  SetControlType(style::kLookNoBackground);
  SetFlag(flags::kMouseTransparent, true);
}

YSkinnedText::~YSkinnedText() = default;

void YSkinnedText::ReadTemplate(YXMLItem& node, YImageRepository&) {
  font.ReadDefinition(node);
  // The font is read first because the transformation is its own.
  text = font.TransformText(ReadTextAttribute(node, "text", YString()));
  // A missing size raises only after font and text are stored.
  const YPoint size = ParsePair(node.GetRequiredAttribute("size").AsString());
  SetSize({size.x, size.y});
}

bool YSkinnedText::PaintBackground(YDrawer& drawer) {
  if (text.IsEmpty()) return false;
  // The template's own text painting, without its transformation: that was done on reading.
  font.PaintValueText(drawer, text, font.layout, GetEffectiveSize(), scaleX, scaleY, IsEnabledInTree(), false);
  return false;
}
