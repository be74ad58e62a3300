#pragma once

#include <memory>

#include "foundation/threads/YReadWriteLock.h"
#include "gui/editors/graph/GraphEditorFixtures.h"
#include "gui/editors/graph/YGraphView.h"

// Every change event an envelope fires: how many, and the last one's sender and point.
struct EnvelopeChangeLog : YTrackedObject {
  std::int32_t count = 0;
  const void* changer = nullptr;
  std::int32_t index = 0;
  void OnChange(YEnvelopeChange& change) {
    ++count;
    changer = change.changer;
    index = change.pointIndex;
  }
};

// An envelope view in a 400 x 300 editor, its envelope under a lock as the audio side shares it,
// its change events logged.
class EnvelopeViewTest : public GraphEditorTest {
 protected:
  void SetUp() override {
    GraphEditorTest::SetUp();
    editor = MakeEditor();
    view = std::make_unique<YGraphEditor::GraphView>();
    Envelope().Lock = &lock;
    Envelope().OnChange.AddHandler(&changes, &EnvelopeChangeLog::OnChange);
    editor->AddGraph(*view, true);
    view->UpdateMapping(*editor);
  }
  void TearDown() override {
    editor->RemoveElement(*view);
    view.reset();
    GraphEditorTest::TearDown();
  }
  YEnvelope& Envelope() { return *view->GetEnvelope(); }

  YReadWriteLock lock;
  EnvelopeChangeLog changes;
  YGraphEditor* editor = nullptr;
  std::unique_ptr<YGraphEditor::GraphView> view;
};
