#pragma once

#include "foundation/threads/GlobalReferenceLock.h"
#include "foundation/threads/GlobalReferenceTryLocker.h"
#include "plugin/base/YAudioThreadScope.h"

// Runs post (a post to the GUI thread's queue) under the global reference lock, except inside a
// block (a post can allocate) and, without wait, while another thread holds the lock. False when
// it did not run: the caller keeps the change for a later call outside the blocks.
template <class Post>
bool PostOutsideBlocks(bool wait, Post&& post) {
  if (YAudioThreadScope::IsAudioThread()) return false;
  if (wait) {
    GlobalReferenceLocker locker;
    post();
    return true;
  }
  GlobalReferenceTryLocker locker;
  if (!locker.IsHeld()) return false;
  post();
  return true;
}
