#pragma once

#include <atomic>
#include <cstdint>

struct YParameterHostRecord;
class YParameterHostRows;

// A host table's row of a parameter, as the parameter calls it: sends, edits, user edits and
// gestures. Linked to the parameter by its table's build; a row that goes unlinks itself, a
// parameter that goes unlinks its rows.
class YParameterHostRow {
 public:
  YParameterHostRow() = default;
  YParameterHostRow(const YParameterHostRow&) = delete;
  YParameterHostRow& operator=(const YParameterHostRow&) = delete;

  virtual void OnHostRecord(YParameterHostRecord& record) = 0;
  // False before the build links the row and once its parameter is gone.
  bool IsLinked() const { return slot != nullptr; }

 protected:
  ~YParameterHostRow();

 private:
  friend class YParameterHostRows;
  // The parameter's place that points at the row; changed under the global reference lock.
  std::atomic<YParameterHostRow*>* slot = nullptr;
};

// The rows that list one parameter (its plug-in's table and a container's that lists it too),
// held in the parameter itself: two places inline and blocks of two more where more tables list
// it. A row costs no event, entry or list of its own.
//
// Threads: rows are linked and unlinked under the global reference lock, off the audio thread;
// Call reads the places without a lock on whichever thread raises the parameter's records (the
// audio thread too), so it never waits or allocates. A place a row left stays for the next row: a
// block lives as long as the parameter, so a call never reads freed memory of the parameter's.
class YParameterHostRows {
 public:
  YParameterHostRows() = default;
  YParameterHostRows(const YParameterHostRows&) = delete;
  YParameterHostRows& operator=(const YParameterHostRows&) = delete;
  ~YParameterHostRows();

  // Under the global reference lock: lists a row that is not linked yet, in the first free place.
  void Link(YParameterHostRow& row);
  // Calls every linked row, each inside the guard; a row that a call before it unlinked is
  // skipped.
  void Call(YParameterHostRecord& record);
  std::int32_t GetCount() const;

 private:
  struct Block {
    std::atomic<YParameterHostRow*> rows[2] = {};
    std::atomic<Block*> more{nullptr};
  };
  Block first;
};
