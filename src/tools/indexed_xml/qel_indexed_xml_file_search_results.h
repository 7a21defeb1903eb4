// The results of a package search as pages walk them: the collection, one
// result (its record loaded once, when it is made), the hits of a result and
// one hit. A result's record is shared by the result, its hits objects and
// their hits, and freed with the last of them.
#pragma once

#include <cstdint>
#include <memory>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/indexed_xml.h"

namespace LibraryTools {

// A record whose hit array is freed with it.
struct OwnedResultRecord {
  ResultRecord record;
  OwnedResultRecord() = default;
  ~OwnedResultRecord();
  OwnedResultRecord(const OwnedResultRecord&) = delete;
  OwnedResultRecord& operator=(const OwnedResultRecord&) = delete;
};

class CQelIndexedXmlFileSearchResults final
    : public Component<CQelIndexedXmlFileSearchResults, DIQelIndexedXmlFileSearchResults, IQelHasParent,
                       IQelHasParentInit, IQelHasApplication>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Count(std::uint32_t* count) override;
  HRESULT Item(std::uint32_t index, void** result) override;
  HRESULT Enumerator(void** enumerator) override;

 private:
  IQelIndexedXmlFileSearch& Search() const;
};

class CQelIndexedXmlFileSearchResult final
    : public Component<CQelIndexedXmlFileSearchResult, DIQelIndexedXmlFileSearchResult, IQelHasParent,
                       IQelHasParentInit, IQelHasApplication>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  // Loads result `index` of the parent search; past its count the record
  // stays empty. Throws the search's failure.
  void Load(std::uint32_t index);

  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Document(std::uint32_t* document) override;
  HRESULT Hits(void** hits) override;

 private:
  std::shared_ptr<OwnedResultRecord> record_;
};

class CQelIndexedXmlFileSearchResultHits final
    : public Component<CQelIndexedXmlFileSearchResultHits, DIQelIndexedXmlFileSearchResultHits, IQelHasParent>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  void Attach(std::shared_ptr<OwnedResultRecord> record) { record_ = std::move(record); }

  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Count(std::uint32_t* count) override;
  HRESULT Item(std::uint32_t index, void** hit) override;
  HRESULT Enumerator(void** enumerator) override;

 private:
  std::shared_ptr<OwnedResultRecord> record_;
};

class CQelIndexedXmlFileSearchResultHit final
    : public Component<CQelIndexedXmlFileSearchResultHit, DIQelIndexedXmlFileSearchResultHit, IQelHasParent>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  void Attach(std::shared_ptr<OwnedResultRecord> record, std::uint32_t index) {
    record_ = std::move(record);
    index_ = index;
  }

  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Node(std::uint32_t* node) override;
  HRESULT Offset(std::uint32_t* offset) override;
  HRESULT Length(std::uint32_t* length) override;

 private:
  const HitTriple& Triple() const;

  std::shared_ptr<OwnedResultRecord> record_;
  std::uint32_t index_ = 0;
};

}  // namespace LibraryTools
