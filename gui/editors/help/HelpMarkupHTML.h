#pragma once

#include "foundation/text/YString.h"

// Help texts are rich-text mark-up; the HTML help export writes them into a page. These turn the
// help tags into HTML tags and style classes, drop the inline icons, and make what reaches the page
// safe to parse.

// The help tags mapped onto HTML in a fixed order of replace-all passes (ASCII case ignored); every
// other tag is left as it is and nothing is escaped.
YString ConvertHelpMarkupToHTML(const YString& text);

// Removes each inline "<img icon…>" tag; "This" takes its place unless the text that follows (blanks
// and control characters skipped) starts with a capital or a digit. A tag without its closing ">"
// takes the rest of the text with it.
void ReplaceHelpIconTags(YString& text);

// "&", "<", ">" and "\"" as entities: for names, captions and attribute values written into a page.
YString EscapeHTML(const YString& text);

// The last step before converted help reaches a page: the tags the conversion writes (and bold and
// italic) stay live and balanced, other tags the help mark-up knows are dropped (they only style the
// help window), any other tag is written escaped as visible text, and characters HTML does not allow
// are left out.
YString MakeHelpHTMLSafe(const YString& html);
