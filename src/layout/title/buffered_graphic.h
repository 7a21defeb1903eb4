// The title's picture cache: pictures that articles show by name, kept while
// the articles that use them come and go. An entry's use count counts the
// picture runs that show it; the cache only evicts entries no run uses.
//
// The picture itself is shared between the entry and the runs that took it,
// so it lives as long as either still holds it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "core/collections/object.h"

class CHGraph;

class CBufferedGraphic : public CObject {
 public:
  // Use count 1: the run that made the entry uses it.
  CBufferedGraphic(std::string name, std::shared_ptr<CHGraph> picture)
      : name_(std::move(name)), picture_(std::move(picture)) {}
  CBufferedGraphic(const CBufferedGraphic&) = delete;
  CBufferedGraphic& operator=(const CBufferedGraphic&) = delete;
  MFCObjectType GetObjectType() const override { return MFCObjectType::BufferedGraphic; }

  void AddUse() { ++uses_; }
  void ReleaseUse() { --uses_; }
  std::int32_t GetUseCount() const { return uses_; }
  const std::string& GetName() const { return name_; }
  const std::shared_ptr<CHGraph>& GetPicture() const { return picture_; }
  // Forgets the picture; whoever else holds it keeps it.
  void ClearPicture() { picture_.reset(); }

 private:
  std::int32_t uses_ = 1;
  std::string name_;
  std::shared_ptr<CHGraph> picture_;
};

class CBufferedGraphicList : public CObject {
 public:
  static constexpr std::size_t kCapacity = 20;

  CBufferedGraphicList() = default;
  CBufferedGraphicList(const CBufferedGraphicList&) = delete;
  CBufferedGraphicList& operator=(const CBufferedGraphicList&) = delete;
  MFCObjectType GetObjectType() const override { return MFCObjectType::BufferedGraphicList; }

  // The first entry of that name (ignoring case), moved to the head; null
  // when there is none. The use count stays as it is.
  CBufferedGraphic* Find(std::string_view name);
  // Appends at the tail and, past the capacity, removes the first entry
  // without use. A list whose entries are all in use grows.
  CBufferedGraphic* Add(std::unique_ptr<CBufferedGraphic> entry);
  // Removes entries from the head: with `unusedOnly` only entries without
  // use, at most `limit` of them (limit < 0: no limit). Answers how many.
  int RemoveEntries(bool unusedOnly, int limit);

  std::size_t GetCount() const { return entries_.size(); }
  // The entries from the head, for inspection.
  const std::list<std::unique_ptr<CBufferedGraphic>>& GetEntries() const { return entries_; }

 private:
  std::list<std::unique_ptr<CBufferedGraphic>> entries_;
};
