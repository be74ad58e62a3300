#pragma once

class YEnvelope;
class YLockable;

// Something that shows an envelope and can be told it changed: what the envelope presets and the
// point operations work through.
class YEnvelopeSource {
 public:
  virtual YEnvelope* GetEnvelope() = 0;
  // The envelope's lock; null without an envelope.
  virtual YLockable* GetEnvelopeLock() = 0;
  // Bumps the change stamp and fires the envelope's change event for the whole envelope.
  virtual void NotifyEnvelopeChanged() = 0;

 protected:
  ~YEnvelopeSource() = default;
};
