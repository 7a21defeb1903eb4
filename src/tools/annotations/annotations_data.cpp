/*
 * Creates annotation records in the store and places them in lists. NewEntry makes a record under
 * a fresh id; InsertIntoList then puts a pointer to that entry into a list and links the record's
 * child list back to it. RecordTextIndex turns attribute numbers into positions in a record's
 * texts.
 */
#include "tools/annotations/annotations_data.h"

#include <chrono>

#include "platform/uuid.h"

namespace Annotations {

AnnotationRecord::AnnotationRecord() { texts[5] = kDefaultContentType; }

std::optional<std::size_t> RecordTextIndex(std::uint32_t attributeNumber) {
  if (attributeNumber <= 4) return attributeNumber;
  // Number 5 has no text, so the later numbers shift down by one: 6 gives 5 and 10 gives 9.
  if (attributeNumber >= 6 && attributeNumber <= 10) return attributeNumber - 1;
  return std::nullopt;
}

std::uint32_t CurrentModificationTime() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  // The 32-bit count wraps to 0 after 4294967295 seconds.
  return static_cast<std::uint32_t>(seconds.count());
}

AnnotationsData::~AnnotationsData() = default;

AnnotationEntry& AnnotationsData::NewEntry() {
  // A repeated random id is next to impossible; drawing again keeps every
  // entry that a list refers to.
  for (;;) {
    const std::string id = platform::newUuidText();
    auto [where, added] = entries_.try_emplace(unicode::ustring(id.c_str()));
    if (added) return *where;
  }
}

AnnotationEntry* AnnotationsData::FindEntry(const unicode::ustring& id) {
  const auto where = entries_.find(id);
  return where != entries_.end() ? &*where : nullptr;
}

std::uint32_t InsertIntoList(AnnotationList& list, std::uint32_t position, AnnotationEntry& entry) {
  const auto count = static_cast<std::uint32_t>(list.entries.size());
  // With 3 entries, position 9 becomes 3.
  if (position > count) position = count;
  list.entries.insert(list.entries.begin() + position, &entry);
  AnnotationRecord& record = entry.second;
  record.readOnly = 0;
  record.children.owner = &entry;
  // Inserting into a list without an owner leaves ownerRecord as it was.
  if (list.owner != nullptr) record.children.ownerRecord = &list.owner->second;
  return position;
}

}  // namespace Annotations
