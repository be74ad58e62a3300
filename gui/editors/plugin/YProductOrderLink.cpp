/*
 * Forwards a multiparameter's calls to an order control and turns the control's own order changes
 * into control changes.
 */
#include "gui/editors/plugin/YProductOrderLink.h"

#include "gui/binding/YOrderEditor.h"
#include "gui/controls/base/ExecuteOnChange.h"

YProductOrderLink::YProductOrderLink(YOrderEditor& orderEditor) : editor(orderEditor) {
  editor.OrderChanged.AddHandler(this, &YProductOrderLink::OnOrderChanged);
}

void YProductOrderLink::SetCount(std::int32_t count) { editor.SetCount(count); }

void YProductOrderLink::AddItem(const YCaptionRef& caption, YColor colour) { editor.AddItem(caption, colour.ToARGB()); }

void YProductOrderLink::ReadValue() { editor.ReadValue(); }

void YProductOrderLink::SetHelpText(const YString& text) { editor.SetHelpText(text); }

// The record is not looked at: a change of any linked parameter repaints the whole control.
void YProductOrderLink::OnLinkedParameterChanged(YParameterRecord&) { editor.Invalidate(); }

void YProductOrderLink::OnOrderChanged(YControlEventArgs&) { ExecuteOnChange(editor); }
