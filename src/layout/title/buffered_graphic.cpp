/*
 * Keeps named pictures in a linked list that owns its entries. Find moves a hit to the head, Add
 * appends and trims, and RemoveEntries does the removal from the head on.
 */
#include "layout/title/buffered_graphic.h"

#include "layout/format/font_map.h"

CBufferedGraphic* CBufferedGraphicList::Find(std::string_view name) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!EqualNoCase((*it)->GetName(), name)) continue;
    // Splicing relinks the node without copying, so pointers to the entry stay valid.
    entries_.splice(entries_.begin(), entries_, it);
    return entries_.front().get();
  }
  return nullptr;
}

CBufferedGraphic* CBufferedGraphicList::Add(std::unique_ptr<CBufferedGraphic> entry) {
  if (entry == nullptr) return nullptr;
  CBufferedGraphic* added = entry.get();
  entries_.push_back(std::move(entry));
  if (entries_.size() > kCapacity) RemoveEntries(true, 1);
  return added;
}

int CBufferedGraphicList::RemoveEntries(bool unusedOnly, int limit) {
  int removed = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (limit >= 0 && removed >= limit) break;
    if (unusedOnly && (*it)->GetUseCount() != 0) {
      ++it;
      continue;
    }
    // Erasing invalidates the iterator, so the loop goes on from the one returned.
    it = entries_.erase(it);
    ++removed;
  }
  return removed;
}
