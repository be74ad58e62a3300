/*
 * Opens an envelope window and an envelope editor control on local envelopes and counts the events
 * that come back. The first test follows one edit session: open, replace the points and the range
 * from outside, cancel, then use the envelope after the window is gone. The second switches one
 * editor between no envelope, two envelopes and none again, and raises each envelope's change
 * event by hand to see whether the editor still listens.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/threads/YLocker.h"
#include "foundation/threads/YReadWriteLock.h"
#include "gui/controls/standard/YButton.h"
#include "gui/editors/graph/EnvelopeViewFixture.h"
#include "gui/editors/graph/YEnvelopeEditor.h"
#include "gui/editors/graph/YEnvelopeEditorWindow.h"

// The envelope editor window: edits in place, tells every change, and Cancel restores points and
// range as one told change.
namespace envelope_editor_window_test {
namespace {

// Counts the Changed events it is attached to; the comma expression raises the count and then
// returns 0.
struct ControlChanges : YTrackedObject {
  std::int32_t count = 0;
  std::int32_t OnChanged(YControlEventArgs&) { return ++count, 0; }
};

class EnvelopeEditorWindowTest : public GraphEditorTest {};

TEST_F(EnvelopeEditorWindowTest, CancelRestoresPointsAndRangeAndTellsIt) {
  LogControl* owner = MakeWindow({200, 100});
  // Declared ahead of the envelope, which keeps a pointer to it, so it is destroyed after it.
  YReadWriteLock lock;
  YEnvelope envelope;
  envelope.Lock = &lock;
  envelope.AddPoint(0.0, 0.2);
  envelope.AddPoint(1.0, 0.8);
  EnvelopeChangeLog told;
  envelope.OnChange.AddHandler(&told, &EnvelopeChangeLog::OnChange);
  ControlChanges windowChanges;
  {
    YEnvelopeEditorWindow window(owner, YString::Literal("ShapeEditor"), YString::Literal("Shape"), envelope);
    window.Events().Changed.AddHandler(&windowChanges, &ControlChanges::OnChanged);
    EXPECT_EQ(window.GetGraph()->GetName(), YString::Literal("EnvelopeEditorGraph"));
    EXPECT_EQ(window.GetView().GetEnvelope(), &envelope) << "edited in place";
    // A preset load meanwhile: other points and another range.
    {
      // The locker's scope ends before NotifyChanged and OnCancel run, so neither is called with
      // the lock held by the test.
      YLocker locker(&lock);
      envelope.DeletePoints();
      envelope.MaxY = 4.0;
      envelope.AddPoint(0.5, 3.0);
    }
    window.GetView().NotifyChanged();
    EXPECT_EQ(windowChanges.count, 1) << "the window tells each change";
    // Stamp and counter are taken after the load, so the checks below see only what OnCancel does.
    const std::int32_t identity = envelope.ChangeStamp;
    told.count = 0;
    YControlEventArgs args;
    window.OnCancel(args);
    ASSERT_EQ(envelope.GetCount(), 2);
    EXPECT_EQ(envelope.GetPoint(0).Y, 0.2);
    EXPECT_EQ(envelope.GetPoint(1).Y, 0.8);
    EXPECT_EQ(envelope.MaxY, 1.0);
    EXPECT_NE(envelope.ChangeStamp, identity);
    EXPECT_EQ(told.count, 1) << "the restore is told";
    EXPECT_EQ(windowChanges.count, 2);
    ASSERT_NE(window.GetCancelButton(), nullptr);
    EXPECT_EQ(window.GetCancelButton()->GetModalValue(), 2);
  }
  // Runs once the closing brace has destroyed the window: two restored points and this one make 3.
  envelope.AddPoint(0.3, 0.3);
  YLocker locker(&lock);
  EXPECT_EQ(envelope.GetCount(), 3) << "the window let go of the envelope";
}

TEST_F(EnvelopeEditorWindowTest, TheEditorControlsChangesFollowTheEnvelopeShown) {
  LogControl* owner = MakeWindow({300, 300});
  YEnvelope first, second;
  first.AddPoint(0.0, 0.5);
  second.MinX = -1.0;
  auto* editor = new YEnvelopeEditor(owner, YString::Literal("Shape"), nullptr, YString::Literal("Shape"), 120);
  ControlChanges changes;
  editor->Events().Changed.AddHandler(&changes, &ControlChanges::OnChanged);
  EXPECT_FALSE(editor->HasFlag(flags::kEnabled)) << "no envelope: disabled";
  ASSERT_NE(editor->GetEnvelope(), nullptr);
  EXPECT_EQ(editor->GetGraph()->GetMinimalClientSize(), (YSize{120, 120}));
  EXPECT_EQ(editor->GetGraph()->X.AxisOverride, nullptr);
  editor->SetEnvelope(&first);
  EXPECT_TRUE(editor->HasFlag(flags::kEnabled));
  EXPECT_EQ(editor->GetEnvelope(), &first);
  EXPECT_NE(editor->GetGraph()->X.AxisOverride, nullptr);
  // A second handler on the same envelope would make the next count 2.
  editor->SetEnvelope(&first);
  // Raised on the envelope itself, so the count moves only while the editor is attached to it.
  YEnvelopeChange change;
  first.OnChange.ExecuteImmediately(change);
  EXPECT_EQ(changes.count, 1) << "attached twice, told once";
  editor->SetEnvelope(&second);
  first.OnChange.ExecuteImmediately(change);
  EXPECT_EQ(changes.count, 1) << "the old envelope no longer counts";
  second.OnChange.ExecuteImmediately(change);
  EXPECT_EQ(changes.count, 2);
  editor->SetEnvelope(nullptr);
  second.OnChange.ExecuteImmediately(change);
  EXPECT_EQ(changes.count, 2);
  EXPECT_FALSE(editor->HasFlag(flags::kEnabled));
  EXPECT_EQ(second.MinX, -1.0) << "a shown envelope is not changed by switching";
}

}  // namespace
}  // namespace envelope_editor_window_test
