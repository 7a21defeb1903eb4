/*
 * Keeps each distinct markup combination once, in a growing list whose positions serve as lasting
 * indexes. Entries are neither changed nor removed after being added, so merging yields another
 * index instead of altering an entry.
 */
#include "layout/format/markup_format.h"

#include <cstddef>

namespace {

constexpr std::size_t kReservedEntries = 12;

template <typename T>
void UniteInto(std::set<T>& into, const std::set<T>& other) {
  into.insert(other.begin(), other.end());
}

}  // namespace

void MarkupFormat::Union(const MarkupFormat& other) {
  UniteInto(borders, other.borders);
  UniteInto(second, other.second);
  UniteInto(annotations, other.annotations);
}

CMarkupFormatList::CMarkupFormatList() {
  entries_.reserve(kReservedEntries);
  // Takes index 0 for the empty format before anything else can be added.
  entries_.emplace_back();
}

int CMarkupFormatList::Find(const MarkupFormat& format) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].Equals(format)) return static_cast<int>(i);
  }
  return -1;
}

int CMarkupFormatList::Add(const MarkupFormat& format) {
  if (const int found = Find(format); found != -1) return found;
  // Growing the list can move the entries, which ends the life of pointers from Get.
  entries_.push_back(format);
  return static_cast<int>(entries_.size() - 1);
}

const MarkupFormat* CMarkupFormatList::Get(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

int CMarkupFormatList::Merge(int index, const MarkupFormat& format) {
  const MarkupFormat* entry = Get(index);
  if (entry == nullptr) return Add(format);
  // The union is made in a copy, because other runs may hold the old entry's index.
  MarkupFormat united = format;
  united.Union(*entry);
  return Add(united);
}

CMarkupFormatList& GetMarkupFormatList() {
  static CMarkupFormatList list;
  return list;
}
