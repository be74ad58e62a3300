/*
 * Checks who deletes what in three pointer arrays: one that owns its objects, one that owns
 * nothing and one whose holders share a counted payload. The tracked objects write their id to a
 * DeletionLog from their destructors, and the tests compare that log with the expected ids after
 * each operation. The log is declared before the arrays in each test, since their destructors may
 * still write to it.
 */
#include "foundation/containers/YOwnedPointerArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/containers/YPointerArray.h"
#include "foundation/containers/YSharedPointerArray.h"
#include "foundation/memory/YSharedRef.h"
#include "support/ExpectException.h"

namespace {

// Records every deletion, so a test sees each object deleted exactly once.
struct DeletionLog {
  std::vector<int> deleted;
  int Times(int id) const { return static_cast<int>(std::count(deleted.begin(), deleted.end(), id)); }
};

class Tracked {
 public:
  Tracked(DeletionLog& log, int id) : log(&log), id(id) {}
  // A copy keeps the log and the id, so its deletion is recorded under the same id as the
  // original's.
  Tracked(const Tracked& other) = default;
  virtual ~Tracked() { log->deleted.push_back(id); }
  int GetId() const { return id; }

 private:
  DeletionLog* log;
  int id;
};

// Deleted through the base's virtual destructor.
class DerivedTracked : public Tracked {
 public:
  using Tracked::Tracked;
  std::string payload = std::string(100, 'p');  // a leak of this shows under LeakSanitizer
};

void Fill(YOwnedPointerArray<Tracked>& array, DeletionLog& log, int count) {
  for (int id = 0; id < count; ++id) {
    // Even ids are plain objects and odd ids derived ones, so the removals meet both kinds.
    array.Append(id % 2 == 0 ? new Tracked(log, id) : new DerivedTracked(log, id));
  }
}

TEST(OwnedPointerArray, EveryRemovingOperationDeletesEachObjectOnceUnlessDetached) {
  struct Row {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; whatever an
    // operation detaches goes into the second argument.
    void (*operation)(YOwnedPointerArray<Tracked>&, std::vector<std::unique_ptr<Tracked>>& detached);
    std::set<int> deletedAtOnce;  // of the objects 0..5
  };
  const Row rows[] = {
      {"RemoveAt", [](auto& a, auto&) { a.RemoveAt(1, false, true); }, {1}},
      {"RemoveAt detach",
       [](auto& a, auto& detached) {
         // The pointer is taken over before the call, since a detached object leaves the array
         // undeleted and would otherwise leak.
         detached.emplace_back(a[1]);
         a.RemoveAt(1, true, true);
       },
       {}},
      {"SetCount shrinking", [](auto& a, auto&) { a.SetCount(3, false); }, {3, 4, 5}},
      {"SetCount detach",
       [](auto& a, auto& detached) {
         // With a new count of 4, entries 4 and 5 are the ones cut off, so these two need a new
         // owner first.
         for (int i = 4; i < 6; ++i) detached.emplace_back(a[i]);
         a.SetCount(4, true);
       },
       {}},
      {"SetCount growing does nothing", [](auto& a, auto&) { a.SetCount(9, false); }, {}},
      {"SetCount negative", [](auto& a, auto&) { a.SetCount(-1, false); }, {0, 1, 2, 3, 4, 5}},
      {"Clear", [](auto& a, auto&) { a.Clear(); }, {0, 1, 2, 3, 4, 5}},
      {"Clear detach",
       [](auto& a, auto& detached) {
         for (auto* object : a) detached.emplace_back(object);
         a.Clear(true, true);
       },
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DeletionLog log;
    // Declared outside the inner block so that detached objects outlive the array, and after the
    // log so that they are gone before it.
    std::vector<std::unique_ptr<Tracked>> detached;
    {
      YOwnedPointerArray<Tracked> array;
      Fill(array, log, 6);
      row.operation(array, detached);
      EXPECT_EQ(std::set<int>(log.deleted.begin(), log.deleted.end()), row.deletedAtOnce);
      // The set above hides repeats; comparing the sizes as well catches an object that was
      // deleted twice.
      EXPECT_EQ(log.deleted.size(), row.deletedAtOnce.size());
      for (auto* object : array) EXPECT_EQ(log.Times(object->GetId()), 0);
    }
    // The array's destructor deleted the rest; the detached ones are still alive.
    for (int id = 0; id < 6; ++id) {
      // A detached id must have no deletion yet, any other exactly one, whether it came from the
      // operation or from the array's destructor.
      const bool isDetached = std::any_of(detached.begin(), detached.end(), [&](auto& d) { return d->GetId() == id; });
      EXPECT_EQ(log.Times(id), isDetached ? 0 : 1) << id;
    }
  }
}

TEST(OwnedPointerArray, NullEntriesAreSkippedAndIndexesChecked) {
  DeletionLog log;
  YOwnedPointerArray<Tracked> array;
  array.Append(nullptr);
  array.Append(new Tracked(log, 7));
  // A negative insert position is accepted and the count grows to 3, unlike a negative index in
  // RemoveAt, which raises.
  array.InsertAt(-5, nullptr);
  // With three entries, 3 is the first index beyond the end.
  ExpectYException([&] { array.RemoveAt(3, false, true); }, "Index out of range.");
  ExpectYException([&] { array.RemoveAt(-1, false, true); }, "Index out of range.");
  EXPECT_EQ(array.GetCount(), 3);
  array.RemoveAt(0, false, true);
  array.Clear();
  EXPECT_EQ(log.deleted, std::vector<int>{7});
  EXPECT_EQ(array.GetCapacity(), 0);
  EXPECT_EQ(array.GetItems(), nullptr);
}

TEST(OwnedPointerArray, AssignDeletesOwnRecordsAndCopiesTheOthers) {
  DeletionLog log;
  YOwnedPointerArray<Tracked> source;
  source.Append(new Tracked(log, 1));
  source.Append(nullptr);
  source.Append(new Tracked(log, 3));
  YOwnedPointerArray<Tracked> target;
  for (int id = 10; id < 15; ++id) target.Append(new Tracked(log, id));
  target.Assign(source);
  EXPECT_EQ(log.deleted, (std::vector<int>{10, 11, 12, 13, 14}));
  ASSERT_EQ(target.GetCount(), 3);
  EXPECT_EQ(target.GetCapacity(), 4);
  // A different address with the same id shows that the object was copied, not shared; sharing
  // would delete it twice.
  EXPECT_NE(target[0], source[0]);
  EXPECT_EQ(target[0]->GetId(), 1);
  EXPECT_EQ(target[1], nullptr);
  EXPECT_EQ(target[2]->GetId(), 3);
  // The copies carry ids 1 and 3 like their originals, so the log starts afresh to show just what
  // Clear deletes.
  log.deleted.clear();
  target.Clear();
  EXPECT_EQ(log.deleted, (std::vector<int>{1, 3}));  // the copies; the source keeps its own
}

TEST(PointerArray, OwnsNothing) {
  DeletionLog log;
  Tracked object(log, 1);
  {
    YPointerArray<Tracked> array;
    array.Append(&object);
    array.Append(&object);
    // The object lives on the stack and is listed twice, so a deletion by the removal or by the
    // array's destructor would show in the log.
    array.RemoveAt(0, true);
  }
  EXPECT_TRUE(log.deleted.empty());
}

struct Caption {
  Caption(DeletionLog& log, int id) : log(&log), id(id) {}
  ~Caption() { log->deleted.push_back(id); }
  DeletionLog* log;
  int id;
};

// A holder with fields of its own, the way graph marks extend their caption reference.
struct Mark : YSharedRef<Caption> {
  using YSharedRef<Caption>::YSharedRef;
  double position = 0;
};

TEST(SharedPointerArray, ThePayloadGoesWithItsLastHolder) {
  DeletionLog log;
  YSharedPointerArray<Mark> first;
  YSharedPointerArray<Mark> second;
  auto* shared = new Mark(std::in_place, log, 1);
  first.Append(shared);
  // Copying a holder shares its caption, which brings the count to 2 without making a second
  // caption.
  second.Append(new Mark(*shared));
  first.Append(new Mark(std::in_place, log, 2));
  EXPECT_EQ(shared->GetReferenceCount(), 2);

  // Not detaching deletes both holders. Caption 2 loses its only one and goes, caption 1 drops
  // from two holders to one, and the capacity of 2 stays.
  first.Clear(false, false);
  EXPECT_EQ(log.deleted, std::vector<int>{2});  // caption 1 is still held by the second list
  EXPECT_EQ(first.GetCount(), 0);
  EXPECT_EQ(first.GetCapacity(), 2);
  // The pointer in shared dangles from here on, since its holder was deleted with the first list,
  // so the count is read through the second list's holder.
  EXPECT_EQ(second[0]->GetReferenceCount(), 1);
  EXPECT_EQ(second[0]->Get().id, 1);

  // Taken before the detaching Clear, after which the array no longer leads to the holder and the
  // test must delete it.
  Mark* kept = second[0];
  second.Clear(true, true);  // detach only: the holder and its caption live on
  EXPECT_EQ(second.GetCapacity(), 0);
  EXPECT_EQ(log.deleted, std::vector<int>{2});
  delete kept;
  EXPECT_EQ(log.deleted, (std::vector<int>{2, 1}));
}

}  // namespace
