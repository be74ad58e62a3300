#pragma once

#include <cstdint>

class YCaptionRef;
class YControl;
class YDrawer;
class YEnvelope;
class YLockable;
class YXMLItem;

// Something that shows an envelope and can be told it changed: what the envelope presets and the
// point operations work through.
class YEnvelopeSource {
 public:
  virtual YEnvelope* GetEnvelope() = 0;
  // The envelope's lock; null without an envelope.
  virtual YLockable* GetEnvelopeLock() = 0;
  // Bumps the change stamp and fires the envelope's change event for the whole envelope.
  virtual void NotifyEnvelopeChanged() = 0;

  // Envelope presets: the envelope's stored form with "minx", "maxx", "miny" and "maxy"; restoring
  // tells the change; the name of a preset is a picture of its curve, made for the control's style.
  // False without an envelope.
  bool StorePreset(YXMLItem& node);
  bool RestorePreset(YXMLItem& node);
  bool ReadPresetName(YXMLItem& node, YCaptionRef& caption, YControl& control);

 protected:
  ~YEnvelopeSource() = default;
};

// The envelope's curve across the drawer's area, inside a one-pixel border: max Y on the top row,
// min Y on the row above the bottom one. Nothing on an area below 3 x 3.
void DrawEnvelopeThumbnail(const YEnvelope& envelope, YDrawer& drawer, std::int32_t paintMode);
