/*
 * Keeps one export handler for the whole program and passes requests to it; while none is set,
 * requests do nothing.
 */
#include "gui/controls/looks/YCaptionExport.h"

namespace {

YCaptionExportHandler& Handler() {
  static YCaptionExportHandler handler = nullptr;
  return handler;
}

}  // namespace

void SetCaptionExportHandler(YCaptionExportHandler handler) { Handler() = handler; }

void RunCaptionExport(YControl& captioned, YCaptionExport kind) {
  if (Handler() != nullptr) Handler()(captioned, kind);
}
