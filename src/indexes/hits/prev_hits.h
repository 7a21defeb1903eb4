// Previous-hit records, and the caches of the book index that keep them by
// search key, so that a search could take a header found before instead of
// looking it up again.
//
// The caches rest on CPtrCache, which keeps nothing on this platform: every
// look-up misses, and a record offered to a cache comes back to its caller.
#pragma once

#include <cstdint>
#include <memory>

#include "core/collections/object.h"
#include "core/collections/object_caches.h"
#include "indexes/hits/index_hits.h"
#include "text/lstring/lstring.h"

namespace indexes {

// The four header values of a hits object.
class CbPrevHits : public CObject, public IndexHeaderValues {
 public:
  CbPrevHits() = default;
  MFCObjectType GetObjectType() const override { return MFCObjectType::PrevHits; }

  // Takes the header values of the hits object.
  void CopyFrom(const CbIndexHits2& hits) { CopyHeaderValues(hits); }
};

class CPrevWordHits : public CbPrevHits {
 public:
  // Making a record from nothing is not provided on this platform: logs the
  // port notice; the values stay 0.
  CPrevWordHits();
  explicit CPrevWordHits(const CPhraseIndexHits& hits);
  MFCObjectType GetObjectType() const override { return MFCObjectType::PrevWordHits; }

  void CopyFrom(const CPhraseIndexHits& hits);
  std::int32_t GetKeyOffset() const { return keyOffset_; }

 private:
  std::int32_t keyOffset_ = 0;
};

// A cache of records keyed by search key. An entry owns a copy of its key
// and, once added, its record.
template <typename Key, typename Record>
class CPrevHitsKeyedCache : public CPtrCache {
 public:
  struct Entry {
    Key key;
    std::unique_ptr<Record> record;
  };

  CPrevHitsKeyedCache() = default;
  ~CPrevHitsKeyedCache() override { DeleteEntries(); }
  CPrevHitsKeyedCache(const CPrevHitsKeyedCache&) = delete;
  CPrevHitsKeyedCache& operator=(const CPrevHitsKeyedCache&) = delete;

  // Whether a cached entry answers for the key.
  virtual bool Matches(const Entry& entry, const Key& key) const = 0;

  // The first entry, from the head, that answers for the key; null when none.
  Entry* FindEntry(const Key& key) const {
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
      auto* entry = static_cast<Entry*>(GetNext(position));
      if (entry != nullptr && Matches(*entry, key)) return entry;
    }
    return nullptr;
  }

  // True when the cache took the record (and owns it from then on). False
  // when the key is cached already or the cache kept nothing: the record
  // stays the caller's.
  bool AddIfAbsent(const Key& key, std::unique_ptr<Record>& record) {
    if (FindEntry(key) != nullptr) return false;
    auto entry = std::make_unique<Entry>(Entry{key, std::move(record)});
    if (Add(entry.get()) == nullptr) {
      record = std::move(entry->record);
      return false;
    }
    entry.release();
    return true;
  }

  void DeleteEntry(void* entry) override { delete static_cast<Entry*>(entry); }

 private:
  void DeleteEntries() {
    for (POSITION position = GetHeadPosition(); position != nullptr;) DeleteEntry(GetNext(position));
    RemoveAll();
  }
};

// Records of phrase (and word) hits keyed by search text, compared byte by
// byte over the whole text.
class CLStringToObCache : public CPrevHitsKeyedCache<CLString, CPrevWordHits> {
 public:
  bool Matches(const Entry& entry, const CLString& key) const override;
};

class CPrevHitsCache : public CLStringToObCache {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::PrevHitsCache; }
};

// Makes a record of the hits and offers it to the cache; true when the cache
// took it, false when the key was cached already or the cache kept nothing
// (the record is then freed).
bool RememberWordHits(CPrevHitsCache& cache, const CLString& key, const CPhraseIndexHits& hits);
// The same with a record made from nothing (see CPrevWordHits()).
bool RememberWordHits(CPrevHitsCache& cache, const CLString& key);

}  // namespace indexes
