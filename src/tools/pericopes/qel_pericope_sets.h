// "LibraryTools.QelPericopeSets" and its companions: the collection of the
// pericope sets catalogued under "PericopeSets", one set, a list of
// pericopes and one pericope. The collection reads every set on first use
// and again whenever the catalogue's change stamp moves; sets, lists and
// pericopes are light objects that read the collection's table when asked,
// so they must not outlive it. Every operation runs on the caller's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/com/service_provider_consumer_impl.h"
#include "core/interfaces/pericope_sets.h"
#include "core/interfaces/utility.h"
#include "library/filemanager/category_map.h"
#include "tools/pericopes/pericope_queries.h"

class IQelFileManager;

namespace LibraryTools {

class CQelPericopeSets final
    : public Component<CQelPericopeSets, DIQelPericopeSets, IQelHasParent, IQelHasParentInit, IQelHasApplication,
                       IQelServiceProviderConsumer>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent,
      public IQelServiceProviderConsumerImplT<IQelServiceProvider> {
 public:
  CQelPericopeSets();
  ~CQelPericopeSets() override;

  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Count(std::uint32_t* count) override;
  HRESULT Item(const ScriptTaggedValue& which, void** set) override;
  HRESULT Enumerator(void** enumerator) override;
  HRESULT LastChangeText(char16_t** text) override;
  HRESULT FindDataType(const char16_t* dataType, bool includeSubtypes, void** names) override;
  HRESULT MatchTitle(IUnknown* names, const char16_t* title, std::uint32_t maximum, std::uint32_t minimumScore,
                     const char16_t* matchType, void** pericopes) override;
  HRESULT FindReference(IUnknown* names, const char16_t* reference, std::uint32_t maximum,
                        const char16_t* compareType, void** pericopes) override;

  // The front end's own operations. GetItemByName reads the table as last
  // built: S_OK and a new set (IUnknown) when it has the name, S_FALSE and
  // null otherwise. GetName answers S_FALSE always, with null past the count.
  HRESULT GetItemByName(const char16_t* name, IUnknown** set);
  HRESULT GetName(std::uint32_t position, char16_t** name);

  // Where the sets are read from: the shared file manager and data type
  // manager unless set here, and the shipped list of excluded guids.
  void UseSources(IQelFileManager* fileManager, IUnknown* dataTypes);
  void UseExcludedGuids(std::vector<unicode::ustring> guids) { excludedGuids_ = std::move(guids); }

  // Builds the table when the catalogue changed since the last build.
  void PrepareCollection();
  const PericopeSetTable& Table() const { return table_; }
  // The set's path in the catalogue, or null.
  const std::u16string* PathOf(const unicode::ustring& name) const;

 private:
  // A new list over `records`, as DIQelPericopes.
  void* NewList(std::vector<PericopeRecord> records, IUnknown* parent);

  FileManager::CFileManagerNameToPathMap map_{u"PericopeSets"};
  PericopeSetTable table_;
  std::optional<std::int32_t> lastBuild_;
  IQelFileManager* fileManager_ = nullptr;
  IUnknown* dataTypes_ = nullptr;
  std::optional<std::vector<unicode::ustring>> excludedGuids_;
};

class CQelPericopeSet final
    : public Component<CQelPericopeSet, DIQelPericopeSet, IQelHasParent, IQelHasParentInit, IQelHasMetadata,
                       IQelHasBaggage, IQelHasApplication>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  void Attach(CQelPericopeSets* collection, unicode::ustring name) {
    collection_ = collection;
    name_ = std::move(name);
  }

  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Name(char16_t** name) override;
  HRESULT Title(const char16_t* language, char16_t** title) override;
  HRESULT SortAs(const char16_t* language, char16_t** sortAs) override;
  HRESULT Metadata(void** metadata) override;
  HRESULT Baggage(void** baggage) override;
  HRESULT DataType(char16_t** dataType) override;
  HRESULT Pericopes(InterfaceId iid, void** pericopes) override;
  HRESULT MatchTitle(const char16_t* title, std::uint32_t maximum, std::uint32_t minimumScore,
                     const char16_t* matchType, void** pericopes) override;
  HRESULT FindReference(const char16_t* reference, std::uint32_t maximum, const char16_t* compareType,
                        void** pericopes) override;

  // IQelHasMetadata: only the name is provided on this platform.
  HRESULT GetGuid(char16_t** guid) override;
  HRESULT GetVersion(std::int32_t* time) override;
  HRESULT GetName(char16_t** name) override;
  HRESULT GetCreator(char16_t** creator) override;
  HRESULT GetOwnerName(char16_t** ownerName) override;
  HRESULT GetMetadataElement(InterfaceId iid, void** element) override;
  // IQelHasBaggage: not provided on this platform.
  HRESULT GetBaggageType(const char16_t* item, std::int32_t* kind) override;
  HRESULT GetBaggagePath(const char16_t* item, const char16_t* relativePath, char16_t** path) override;

 private:
  const PericopeSetRecord& Record() const;
  // The title element for the languages; null when none can be chosen.
  XmlDom::XmlElement TitleElement(const char16_t* language) const;
  // A new "Utility.QelStrings" holding only this set's name.
  std::unique_ptr<IUnknown> OneNameList() const;

  CQelPericopeSets* collection_ = nullptr;
  unicode::ustring name_;
};

class CQelPericopes final : public Component<CQelPericopes, DIQelPericopes, IQelHasParent, IQelHasParentInit,
                                             IQelHasApplication>,
                            public IQelHasApplicationImplParent,
                            public IQelHasParentImpl {
 public:
  void Attach(CQelPericopeSets* collection, std::vector<PericopeRecord> records) {
    collection_ = collection;
    records_ = std::move(records);
  }

  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Count(std::uint32_t* count) override;
  HRESULT Item(std::uint32_t position, void** pericope) override;
  HRESULT Enumerator(void** enumerator) override;
  HRESULT Length(std::uint32_t* count) override;
  HRESULT GetRange(std::uint32_t start, std::uint32_t count, void** items, std::uint32_t* fetched) override;

 private:
  void* NewPericope(const PericopeRecord& record);

  CQelPericopeSets* collection_ = nullptr;
  std::vector<PericopeRecord> records_;
};

class CQelPericope final : public Component<CQelPericope, DIQelPericope, IQelHasParent, IQelHasParentInit,
                                            IQelHasApplication>,
                           public IQelHasParentImpl,
                           public IQelHasApplicationImplParent {
 public:
  void Attach(CQelPericopeSets* collection, PericopeRecord record) {
    collection_ = collection;
    record_ = std::move(record);
  }

  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Title(char16_t** title) override;
  HRESULT Reference(char16_t** reference) override;
  HRESULT PericopeSet(void** set) override;
  HRESULT Index(std::uint32_t* index) override;

  // The name of the pericope's set (for the front end).
  const unicode::ustring& SetName() const { return record_.setName; }

 private:
  CQelPericopeSets* collection_ = nullptr;
  PericopeRecord record_;
};

}  // namespace LibraryTools
