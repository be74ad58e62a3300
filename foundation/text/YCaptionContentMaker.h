#pragma once

#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"

// Makes captions whose content is rich-text mark-up (the mark-up of the editor and its help),
// drawn by a content object of the GUI's rich text, which installs the maker. Without one such a
// caption shows the mark-up as it stands, as plain text.
class YCaptionContentMaker {
 public:
  virtual YCaptionRef MakeMarkupCaption(const YString& markup) = 0;
  // The content object of a caption that reads mark-up (YCaption::SetMarkupText); null keeps it plain.
  virtual YCaptionPainter* MakeMarkupPainter(const YString&, bool /*singleLine*/) { return nullptr; }

 protected:
  ~YCaptionContentMaker() = default;
};

// The installed maker's caption for the mark-up, else a plain caption of the mark-up text.
YCaptionRef MakeMarkupCaption(const YString& markup);
// The installed maker's content object for the mark-up, or null.
YCaptionPainter* MakeMarkupPainter(const YString& markup, bool singleLine);
// Whether a maker is installed, so callers can choose a plain caption over raw mark-up.
bool HasCaptionContentMaker();
// Installs a maker (nullptr removes it) and returns the one it replaces.
YCaptionContentMaker* SetCaptionContentMaker(YCaptionContentMaker* maker);
