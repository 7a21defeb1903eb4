// The store of an annotation set: every annotation's record under its own
// id, and the lists that order them. Lists refer to entries of the store
// (an id with its record); entries are never removed, so a pointer to one
// stays valid as long as the store.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/unicode/ustring.h"

namespace Annotations {

struct AnnotationRecord;
using AnnotationEntry = std::pair<const unicode::ustring, AnnotationRecord>;

// An ordered list of annotations, and the annotation whose child list it is
// (none for the top-level list).
struct AnnotationList {
  std::vector<AnnotationEntry*> entries;
  AnnotationEntry* owner = nullptr;
  // The record of the owner of the list this list's record was inserted
  // into.
  AnnotationRecord* ownerRecord = nullptr;
};

inline constexpr std::size_t kAnnotationTextCount = 10;
// Text 6 of a new record: its content type.
inline constexpr char16_t kDefaultContentType[] = u"text/html";

struct AnnotationRecord {
  AnnotationRecord();

  AnnotationList children;
  // Texts 1 to 10 at indexes 0 to 9.
  std::array<unicode::ustring, kAnnotationTextCount> texts;
  // Seconds since 1970 (UTC) of the last change of a text.
  std::uint32_t modificationTime = 0;
  // Non-zero: the texts are not changed.
  std::uint32_t readOnly = 0;
};

// The index into AnnotationRecord::texts of an attribute number: 0 to 4 and
// 6 to 10 name texts 1 to 5 and 6 to 10; 5 and numbers above 10 none.
std::optional<std::size_t> RecordTextIndex(std::uint32_t attributeNumber);

// The current time as a record's modification time.
std::uint32_t CurrentModificationTime();

class AnnotationsData {
 public:
  AnnotationsData() = default;
  AnnotationsData(const AnnotationsData&) = delete;
  AnnotationsData& operator=(const AnnotationsData&) = delete;
  virtual ~AnnotationsData();

  // Enters a new default record under an id of its own (a UUID text) and
  // answers the entry. It is in no list yet.
  AnnotationEntry& NewEntry();

  // The entry of `id`, or null.
  AnnotationEntry* FindEntry(const unicode::ustring& id);

  AnnotationList& topLevel() { return topLevel_; }
  const AnnotationList& topLevel() const { return topLevel_; }
  // The number of entries, whether a list holds them or not.
  std::size_t size() const { return entries_.size(); }

 private:
  std::map<unicode::ustring, AnnotationRecord> entries_;
  AnnotationList topLevel_;
};

// Puts `entry` into `list` before the entry at `position`, or last when
// `position` is at or past the list's size, and answers the position used.
// The entry's record becomes writable and its child list is tied to the
// entry and to the owner of `list`.
std::uint32_t InsertIntoList(AnnotationList& list, std::uint32_t position, AnnotationEntry& entry);

}  // namespace Annotations
