/*
 * Builds captions and controls for the menu from plain strings. Name and description are set into
 * a mark-up pattern, MakeRichCaption turns that into a caption, and the placement is set before
 * the control receives it. MakeIconCaption goes without mark-up and pairs a text with one picture
 * of an image.
 */
#include "gui/editors/graph/EnvelopeMenuItems.h"

#include "foundation/text/YFormatter.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/controls/standard/YButton.h"

namespace {

// Caption content placement "left,center".
constexpr std::uint8_t kLeftCentre = 0x01;

YString NameOverDescription(const char* pattern, const YString& name, const YString& description) {
  return StartFormat(YString::Literal(pattern)).ArgString(name).ArgString(description).GetResult();
}

}  // namespace

YCaptionRef MakeRichCaption(const YString& markup) {
  YRichTextCaptionMaker maker;
  return maker.MakeMarkupCaption(markup);
}

YDescribedCheckBox::YDescribedCheckBox(YControl* parent, const YString& id, const YString& name,
                                       const YString& description, bool state)
    : YCheckBox(parent, id, YCaptionRef(), YBoolRef::Value(state ? 1 : 0)) {
  // The base class was given an empty caption, because the real one must first be made and aligned
  // left; SetText then puts it in place.
  YCaptionRef caption = MakeRichCaption(NameOverDescription("<b>{0}</b><p>{1}", name, description));
  caption.Edit().ContentPlacement = kLeftCentre;
  SetText(caption);
}

YButton* MakeDescribedButton(YControl* parent, const YString& id, const YString& name, const YString& description) {
  auto* button = new YButton(parent, id, YCaptionRef());
  YCaptionRef caption = MakeRichCaption(NameOverDescription("<p><b>{0}</b><p>{1}", name, description));
  caption.Edit().ContentPlacement = kLeftCentre;
  button->SetText(caption);
  return button;
}

YCaptionRef MakeIconCaption(const YString& text, std::shared_ptr<YImage> picture, std::int32_t iconIndex,
                            std::int32_t iconPlacement) {
  YCaptionRef caption;
  // Edits through this reference land in the caption that is returned.
  YCaption& shown = caption.Edit();
  shown.SetText(text);
  shown.SetIconIndexed(std::move(picture), iconIndex);
  shown.IconPlacement = iconPlacement;
  return caption;
}
