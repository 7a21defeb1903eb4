// Something derived from one record of the process-wide book-name table,
// made on first use (once, whichever thread asks) and kept until exit, so
// that every reading in that record's conventions shares it.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "refs/records/book_name_records.h"

namespace DataTypeBibleImpl {

// The value `make()` gives for `record`, made once; null for a record that is
// not in the table (the caller then makes its own).
template <class T, class Make>
const T* PerTableRecord(const refs::BookNameRecord& record, Make&& make) {
  const std::vector<refs::BookNameRecord>& records = refs::BookNameRecords();
  if (records.empty() || &record < records.data() || &record >= records.data() + records.size()) return nullptr;
  struct Slot {
    std::once_flag built;
    std::unique_ptr<T> value;
  };
  static std::vector<Slot> slots(records.size());
  Slot& slot = slots[static_cast<std::size_t>(&record - records.data())];
  std::call_once(slot.built, [&] { slot.value = std::make_unique<T>(make()); });
  return slot.value.get();
}

}  // namespace DataTypeBibleImpl
