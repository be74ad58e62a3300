#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"
#include "gui/controls/standard/YCheckBox.h"

class YButton;
class YControl;
class YImage;

// A check box whose caption is its name in bold over a line of description.
class YDescribedCheckBox : public YCheckBox {
 public:
  YDescribedCheckBox(YControl* parent, const YString& id, const YString& name, const YString& description, bool state);
};

// A push button whose face is its name in bold over a line of description.
YButton* MakeDescribedButton(YControl* parent, const YString& id, const YString& name, const YString& description);

// A new caption of a text with a picture beside it, at the icon placement.
YCaptionRef MakeIconCaption(const YString& text, std::shared_ptr<YImage> picture, std::int32_t iconIndex,
                            std::int32_t iconPlacement);

// A caption of rich-text mark-up, drawn by the rich text whether or not its maker is installed.
YCaptionRef MakeRichCaption(const YString& markup);
