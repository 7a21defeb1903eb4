// Bisection of a sorted list of fixed-size records on disk, one window of
// whole records at a time, without loading the list. The kinds decide how a
// record compares with a key, where the records come from, and what a miss
// answers: nothing, the first of several equal records, or the closest one.
//
// A search answers the index of the record found (0 or more) and copies it to
// the caller's buffer of one record, or answers -1. An absent key never
// throws. A search object borrows its file and serves one look-up or a few.
#pragma once

#include <cstdint>

#include "core/collections/object.h"
#include "files/input/file.h"

namespace indexes {

class CbDiskBSearch : public CObject {
 public:
  static constexpr std::int32_t kWindowSize = 8192;
  static constexpr std::int32_t kNoneAbove = 0x7FFFFFFF;

  enum State : int { kIdle = 0, kBisecting = 1, kWalkingBack = 2, kFallingBack = 3 };

  explicit CbDiskBSearch(std::int32_t windowSize = kWindowSize) : windowSize_(windowSize) {}
  MFCObjectType GetObjectType() const override { return MFCObjectType::DiskBSearch; }

  std::int32_t GetRecordSize() const { return recordSize_; }
  std::int32_t GetRecordCount() const { return recordCount_; }
  int GetState() const { return state_; }
  // The index of the record compared last (after a miss: where the
  // bisection ended), or -1.
  std::int32_t GetCurrentIndex() const { return currentIndex_; }
  // Bytes of one window: the window size rounded down to whole records.
  std::int32_t GetWindowBytes() const;

  // Negative when the key sorts before the record, 0 when equal, positive after.
  virtual int CompareRecord(const void* key, const std::uint8_t* record) = 0;
  // Over records s ... s+n-1 held in `buffer`: 0 with the match's index and
  // record, -1 when the key lies below the window, 1 above it, 2 inside its
  // span without an equal record.
  virtual int SearchWindow(const void* key, std::int32_t s, std::int32_t n, const std::uint8_t* buffer,
                           std::int32_t& outIndex, void* outRecord);
  // From the window's last record down: at the first record below the key,
  // answers 0 with the index and record just after it; -1 when none is below.
  virtual int ScanWindowBack(const void* key, std::int32_t s, std::int32_t n, const std::uint8_t* buffer,
                             std::int32_t& outIndex, void* outRecord);
  // Reads `bytes` bytes of records from `index` on; false when the list or
  // the index is missing. A read cut by the list's end leaves the rest as it was.
  virtual bool ReadData(std::int32_t index, void* buffer, std::int32_t bytes) = 0;
  virtual bool WalkBackOnMatch() const { return false; }
  virtual bool WalkBackOnMiss() const { return false; }
  // The walk back from `first` (whose own record is not examined) down to
  // lo: the first index whose record is not below the key. Throws what its
  // reads throw.
  virtual std::int32_t FindFirst(const void* key, std::int32_t first, std::int32_t lo, std::int32_t hi,
                                 void* outRecord);
  virtual bool HasFallback() const { return false; }
  virtual std::int32_t Fallback(const void* /*key*/, std::int32_t lastWindowStart, std::int32_t /*lo*/,
                                std::int32_t /*hi*/, void* /*outRecord*/) {
    return lastWindowStart;
  }
  // The bisection over lo ... hi (both inclusive).
  virtual std::int32_t Search(const void* key, std::int32_t lo, std::int32_t hi, void* outRecord);

 protected:
  // The last index of the whole list; -1 (an empty range) for a count of 0 or
  // less, which a damaged "info" may claim.
  std::int32_t LastIndex() const { return recordCount_ > 0 ? recordCount_ - 1 : -1; }
  bool HasUsableRecordSize() const { return recordSize_ > 0 && recordSize_ <= windowSize_; }
  const std::uint8_t* RecordAt(const std::uint8_t* buffer, std::int32_t i) const {
    return buffer + static_cast<std::size_t>(i) * static_cast<std::size_t>(recordSize_);
  }
  void CopyRecord(const std::uint8_t* record, void* outRecord) const;

  input::File* file_ = nullptr;
  std::int32_t recordSize_ = 0;
  std::int32_t recordCount_ = 0;
  std::int32_t windowSize_;
  std::int32_t currentIndex_ = -1;
  std::int32_t lowestAbove_ = kNoneAbove;
  int state_ = kIdle;

 private:
  // After a bisection that ended without a match (or was stopped by an error).
  std::int32_t FinishMiss(const void* key, bool insideMiss, std::int32_t lastWindowStart, std::int32_t lo0,
                          std::int32_t hi0, void* outRecord);
};

}  // namespace indexes
