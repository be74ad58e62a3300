#pragma once

class PellaryResponseView;

// What the response view tells the objects of the module's editor that read its response (the
// equalizer graphs): the rate it designs at, and when to read it again. Implemented by the editor.
class PellaryResponseClient {
 public:
  // The view designs at a new rate; the client reads its response from this view from now on.
  virtual void AttachResponse(PellaryResponseView& view, double sampleRate) = 0;
  virtual void RefreshResponse() = 0;

 protected:
  ~PellaryResponseClient() = default;
};

// Told on the GUI thread when the displays were refreshed after a redesign (the module marks its
// curves for repainting).
class PellaryResponseListener {
 public:
  virtual void OnFiltersRedesigned(PellaryResponseView& view) = 0;

 protected:
  ~PellaryResponseListener() = default;
};

// The display parts of the response view that an editor's view provides: the marker images, the
// frequency axis and gain scale, the pass filters' curves, the display layers and the labels. The
// response view holds a set of them, one per view that shows it, none without an editor.
class PellaryViewDisplays {
 public:
  virtual ~PellaryViewDisplays() = default;
  // The filters changed; the curves and labels repaint.
  virtual void Repaint() = 0;
};
