/*
 * Finds a record in a sorted list on disk by reading windows of whole records instead of the
 * entire list. Search reads a window near the middle of the range, SearchWindow tells where the
 * key lies relative to it, and the range shrinks to what lies below or above. The virtual hooks
 * decide whether a match or a miss goes on to FindFirst, which walks down window by window;
 * FinishMiss takes over when the bisection gave no answer. These steps share currentIndex_,
 * lowestAbove_ and state_, so one object can run only one search at a time.
 */
#include "indexes/bsearch/disk_bsearch.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/log/assertion.h"
#include "core/log/log.h"
#include "files/io/describe_load_error.h"

namespace indexes {
namespace {

// FailAssertion must not return, as leaving a noreturn function normally is undefined; callers go
// on to use the buffer without another check.
[[noreturn]] void FailRead(const char* expression, int line) {
  AssertionInfo info(expression, __FILE__, line);
  FailAssertion(info);
}

// Puts the search back to idle however the step ends.
class IdleOnExit {
 public:
  explicit IdleOnExit(int& state) : state_(state) {}
  // Runs after the return expression is evaluated, so a FindFirst called in a return statement
  // still sees kWalkingBack.
  ~IdleOnExit() { state_ = CbDiskBSearch::kIdle; }
  IdleOnExit(const IdleOnExit&) = delete;
  IdleOnExit& operator=(const IdleOnExit&) = delete;

 private:
  int& state_;
};

// Inside a catch block: the index reads on as if the key were missing.
void LogUnreadWindow(const char* step) {
  if (LogLevelEnabled(kLogWarning))
    LogMessage(kLogWarning, "Index", "Index records unreadable during the %s, taken as no match: %s", step,
               io::DescribeCurrentLoadError().c_str());
}

}  // namespace

std::int32_t CbDiskBSearch::GetWindowBytes() const {
  // The check comes first because a record size of 0 would divide by zero below. With a window of
  // 8192 bytes and 12-byte records the result is 8184, or 682 records.
  if (!HasUsableRecordSize()) return 0;
  return windowSize_ - windowSize_ % recordSize_;
}

void CbDiskBSearch::CopyRecord(const std::uint8_t* record, void* outRecord) const {
  if (outRecord != nullptr) std::memcpy(outRecord, record, static_cast<std::size_t>(recordSize_));
}

int CbDiskBSearch::SearchWindow(const void* key, std::int32_t s, std::int32_t n, const std::uint8_t* buffer,
                                std::int32_t& outIndex, void* outRecord) {
  // Needs n of at least 1. currentIndex_ is set before each compare, so it names the last record
  // tried even if the compare throws.
  currentIndex_ = s;
  int c = CompareRecord(key, RecordAt(buffer, 0));
  if (c == 0) {
    outIndex = s;
    CopyRecord(RecordAt(buffer, 0), outRecord);
    return 0;
  }
  if (c < 0) return -1;
  currentIndex_ = s + n - 1;
  c = CompareRecord(key, RecordAt(buffer, n - 1));
  if (c == 0) {
    outIndex = currentIndex_;
    CopyRecord(RecordAt(buffer, n - 1), outRecord);
    return 0;
  }
  if (c > 0) return 1;
  // Both ends are settled, so only 1 to n - 2 remain. With n = 2 the loop does not run and the key
  // lies between the two records.
  std::int32_t low = 1;
  std::int32_t high = n - 2;
  while (low <= high) {
    const std::int32_t middle = (low + high) / 2;
    currentIndex_ = s + middle;
    c = CompareRecord(key, RecordAt(buffer, middle));
    if (c == 0) {
      outIndex = currentIndex_;
      CopyRecord(RecordAt(buffer, middle), outRecord);
      return 0;
    }
    if (c < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return 2;
}

int CbDiskBSearch::ScanWindowBack(const void* key, std::int32_t s, std::int32_t n, const std::uint8_t* buffer,
                                  std::int32_t& outIndex, void* outRecord) {
  for (std::int32_t i = n - 1; i >= 0; --i) {
    currentIndex_ = s + i;
    if (CompareRecord(key, RecordAt(buffer, i)) <= 0) continue;
    outIndex = s + i + 1;
    // The answer may lie just past the window: with records 10 to 19 in the buffer and 19 already
    // below the key it is 20, which needs a read of its own.
    if (i + 1 < n) {
      CopyRecord(RecordAt(buffer, i + 1), outRecord);
    } else if (outRecord != nullptr && !ReadData(s + i + 1, outRecord, recordSize_)) {
      FailRead("ReadData(liFirst, pvFoundData, GetRecordSize())", __LINE__);
    }
    return 0;
  }
  return -1;
}

std::int32_t CbDiskBSearch::FindFirst(const void* key, std::int32_t first, std::int32_t lo, std::int32_t hi,
                                      void* outRecord) {
  if (hi < lo) return -1;
  currentIndex_ = -1;
  if (!HasUsableRecordSize()) return -1;
  if (first <= lo) {
    std::vector<std::uint8_t> record(static_cast<std::size_t>(recordSize_));
    if (!ReadData(lo, record.data(), recordSize_)) FailRead("ReadData(liFirst, pvFoundData, GetRecordSize())", __LINE__);
    CopyRecord(record.data(), outRecord);
    return lo;
  }
  const std::int32_t windowBytes = GetWindowBytes();
  // No window reaches below lo: a short range needs no full window.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(
      std::min<std::int64_t>((std::int64_t{first} - lo) * recordSize_, windowBytes)));
  for (;;) {
    // Reached only after a window that began at lo, because first was above lo on entry; the
    // buffer therefore starts with lo's record.
    if (first <= lo) {
      CopyRecord(buffer.data(), outRecord);
      return lo;
    }
    const std::int64_t bytes = std::min<std::int64_t>((std::int64_t{first} - lo) * recordSize_, windowBytes);
    const auto count = static_cast<std::int32_t>(bytes / recordSize_);
    // A usable record fits into the window, so count is at least 1 and first falls in each round,
    // which ends the walk.
    const std::int32_t start = first - count;
    if (!ReadData(start, buffer.data(), static_cast<std::int32_t>(bytes))) FailRead("ReadData(liPrevPos, pBuf, nRead)", __LINE__);
    std::int32_t found = -1;
    if (ScanWindowBack(key, start, count, buffer.data(), found, outRecord) == 0) return found;
    first = start;
  }
}

std::int32_t CbDiskBSearch::FinishMiss(const void* key, bool insideMiss, std::int32_t lastWindowStart,
                                       std::int32_t lo0, std::int32_t hi0, void* outRecord) {
  IdleOnExit idle(state_);
  // After an inside miss Search has already tried this walk. It starts at the lowest window start
  // known to be above the key, or at hi0 if there was none, and stands outside the try so that its
  // read errors reach the caller.
  if (!insideMiss && WalkBackOnMiss()) {
    state_ = kWalkingBack;
    return FindFirst(key, std::min(hi0, lowestAbove_), lo0, hi0, outRecord);
  }
  try {
    if (HasFallback()) {
      state_ = kFallingBack;
      return Fallback(key, lastWindowStart, lo0, hi0, outRecord);
    }
  } catch (...) {
    LogUnreadWindow("fallback search");
  }
  return -1;
}

std::int32_t CbDiskBSearch::Search(const void* key, std::int32_t lo, std::int32_t hi, void* outRecord) {
  if (hi < lo) return -1;
  lowestAbove_ = kNoneAbove;
  currentIndex_ = -1;
  if (recordCount_ == 0 || !HasUsableRecordSize()) return -1;
  const std::int32_t lo0 = lo;
  const std::int32_t hi0 = hi;
  const std::int32_t windowBytes = GetWindowBytes();
  const std::int32_t perWindow = windowBytes / recordSize_;
  std::int32_t start = lo;
  bool insideMiss = false;
  {
    IdleOnExit idle(state_);
    try {
      // No window holds more than the range's records.
      std::vector<std::uint8_t> buffer(static_cast<std::size_t>(
          std::min<std::int64_t>((std::int64_t{hi} - lo + 1) * recordSize_, windowBytes)));
      state_ = kBisecting;
      while (lo <= hi) {
        // Adding as unsigned keeps lo + hi from overflowing a signed 32-bit integer.
        const auto mid = static_cast<std::int32_t>((static_cast<std::uint32_t>(lo) + static_cast<std::uint32_t>(hi)) >> 1);
        // A window never passes hi; near hi it moves down rather than shrink.
        std::int64_t count = perWindow;
        // With 682 records per window and the range 0 to 999, mid is 499 and a window from there
        // would pass the end, so 318 to 999 is read. If the key lies below, hi becomes 317 and the
        // next window is all that remains, 0 to 317.
        if (std::int64_t{mid} + perWindow <= std::int64_t{hi} + 1) {
          start = mid;
        } else {
          const std::int64_t lowered = std::int64_t{hi} - perWindow + 1;
          if (lowered >= lo) {
            start = static_cast<std::int32_t>(lowered);
          } else {
            start = lo;
            count = std::int64_t{hi} - lo + 1;
          }
        }
        const auto n = static_cast<std::int32_t>(count);
        if (!ReadData(start, buffer.data(), n * recordSize_)) FailRead("ReadData(liMid, pBuf, nRead)", __LINE__);
        std::int32_t found = -1;
        const int where = SearchWindow(key, start, n, buffer.data(), found, outRecord);
        if (where == 0) {
          // If records 5 to 9 equal the key and 7 was hit, the walk examines 6, 5 and 4, finds 4
          // below the key and answers 5.
          if (!WalkBackOnMatch()) return found;
          buffer = {};
          state_ = kWalkingBack;
          return FindFirst(key, found, lo0, hi0, outRecord);
        }
        if (where == 2) {
          insideMiss = true;
          if (!WalkBackOnMiss()) break;
          buffer = {};
          state_ = kWalkingBack;
          return FindFirst(key, std::min(hi0, lowestAbove_), lo0, hi0, outRecord);
        }
        if (where == 1) {
          lo = start + n;
        } else {
          hi = start - 1;
          lowestAbove_ = std::min(lowestAbove_, start);
        }
      }
    } catch (...) {
      // Whatever failed inside the bisection reads as a key not found there.
      LogUnreadWindow("bisection");
    }
  }
  // Called after the block, when the first guard has reset the state and the catch above no longer
  // covers a walk back.
  return FinishMiss(key, insideMiss, start, lo0, hi0, outRecord);
}

}  // namespace indexes
