// "CitationFormats.QelCitationFormats": the citation formats the file manager
// catalogues under "CitationFormats", by name and by position in name order
// (16-bit units). Every request makes a new format that reads its file, so
// a format stays valid across later rebuilds of the list. Beside the list
// sits a one-entry title cache per name that the formats use.
//
// Empty until SetFileManager. The file manager is not owned and must
// outlive the collection.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/citation_formats.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/file_manager.h"
#include "core/unicode/ustring.h"
#include "library/filemanager/category_map.h"

namespace CitationFormats {

class CQelCitationFormat;

class CQelCitationFormats final
    : public Component<CQelCitationFormats, DIQelCitationFormats2, DIQelCitationFormats, IQelCitationFormats,
                       IQelCitationFormats2, IQelFileManagerConsumer, IQelHasApplication, IQelHasParent,
                       IQelHasParentInit, IQelCycleChild>,
      public IQelHasApplicationImplParent,
      public IQelHasParentImpl {
 public:
  CQelCitationFormats();
  ~CQelCitationFormats() override;

  // IQelFileManagerConsumer: keeps the file manager and its category time
  // and builds the list. An object that is no file manager empties the list
  // and fails; a failing time query fails and keeps the list.
  HRESULT SetFileManager(IUnknown* fileManager) override;

  // IQelCitationFormats
  HRESULT GetFormat(const char16_t* name, InterfaceId iid, void** format) override;
  HRESULT EnumFormats(void** enumerator) override;
  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT GetFormatAt(std::uint32_t index, InterfaceId iid, void** format) override;
  HRESULT GetChangeTime(std::int32_t* time) override;
  HRESULT Refresh() override;

  // DIQelCitationFormats
  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Count(std::uint32_t* count) override;
  HRESULT Item(const ScriptTaggedValue& index, DIQelCitationFormat** format) override;
  HRESULT NewEnum(void** enumerator) override;
  HRESULT LastChangeText(char16_t** text) override;

  // IQelCycleChild: not provided on this platform (-1).
  HRESULT GetAgent(InterfaceId iid, void** out) override;

  // For the formats: the path listed under a name (empty when unknown), and
  // the title cache, one language per name, reset by each rebuild.
  unicode::ustring GetPath(const unicode::ustring& name) const;
  bool GetCachedTitle(const unicode::ustring& name, const unicode::ustring& language, unicode::ustring& title) const;
  void SetCachedTitle(const unicode::ustring& name, const unicode::ustring& language, const unicode::ustring& title);

 private:
  struct CachedTitle {
    unicode::ustring title;
    unicode::ustring language;
  };

  void BuildList();
  void RefreshIfChanged();
  std::unique_ptr<CQelCitationFormat> OpenFormat(const std::u16string& name);
  void HandOut(const std::u16string& name, InterfaceId iid, void** format);

  std::unique_ptr<FileManager::CFileManagerNameToPathMap> formats_;
  std::map<std::u16string, CachedTitle> titles_;
  IQelFileManager* fileManager_ = nullptr;
  std::int32_t changeTime_ = 0;
};

}  // namespace CitationFormats
