// "LibraryTools.QelIndexedXml" and the open package: the entry object opens
// packages by path and hands their searches the engine's shared objects; a
// package reads its descriptive data from its main document on every
// request, keeps its manifest's names, and makes article objects that read
// their entry on their own. Everything runs on the caller's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/com/progids.h"
#include "core/com/service_provider_consumer_impl.h"
#include "core/interfaces/indexed_xml.h"
#include "core/interfaces/utility.h"
#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

class IQelDataTypeManager;
class IQelFileManager;
class IQelLibrarian;

namespace LibraryTools {

class CQelIndexedXml final
    : public Component<CQelIndexedXml, IQelIndexedXml, DIQelIndexedXml, IQelHasParent, IQelHasApplication,
                       IQelServiceProvider>,
      public virtual IQelIndexedXml2,
      public virtual DIQelIndexedXml2,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent,
      public IQelServiceProviderConsumerImplT<IQelServiceProvider> {
 public:
  HRESULT OpenFile(const char16_t* path, InterfaceId iid, void** out) override;
  HRESULT OpenFilePath(const char16_t* path, InterfaceId iid, void** out) override;

  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT OpenFileScript(const char16_t* path, void** file) override;
  HRESULT OpenFilePathScript(const char16_t* path, void** file) override;

  // "DataTypeManager", "FileManager" and "Librarian": the shared objects as
  // `iid`; S_FALSE and null for any other name.
  HRESULT QueryService(const char16_t* name, InterfaceId iid, void** out) override;

 private:
  IQelDataTypeManager* dataTypeManager_ = nullptr;
  IQelFileManager* fileManager_ = nullptr;
  IQelLibrarian* librarian_ = nullptr;
};

class CQelIndexedXmlFile final
    : public Component<CQelIndexedXmlFile, IQelIndexedXmlFile, DIQelIndexedXmlFile, IQelHasParent,
                       IQelHasParentInit, IQelHasApplication, IQelHasMetadata, IQelHasBaggage,
                       IQelIndexedXmlFileArticles>,
      public virtual IQelIndexedXmlFile2,
      public virtual DIQelIndexedXmlFile2,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  CQelIndexedXmlFile();
  ~CQelIndexedXmlFile() override;

  // Opens the package at `path` for `owner`: reads the manifest's names.
  // Throws what reading the package throws.
  void Open(CQelIndexedXml* owner, const char16_t* path);
  // Logs "Indexed Xml file is closed" when it is; the caller goes on.
  void CheckOpen() const;
  bool IsClosed() const { return closed_; }
  // Empty once closed.
  const unicode::ustring& Path() const { return path_; }
  CQelIndexedXml* Owner() const { return owner_; }

  // IQelIndexedXmlFile(2)
  HRESULT CreateSearch(InterfaceId iid, void** out) override;
  HRESULT Close() override;

  // IQelIndexedXmlFileArticles
  HRESULT GetItemByName(const char16_t* name, InterfaceId iid, void** out) override;
  HRESULT GetEnumerator(InterfaceId iid, void** out) override;
  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT GetItem(std::uint32_t index, InterfaceId iid, void** out) override;

  // IQelHasMetadata
  HRESULT GetGuid(char16_t** guid) override;
  HRESULT GetVersion(std::int32_t* time) override;
  HRESULT GetName(char16_t** name) override;
  HRESULT GetCreator(char16_t** creator) override;
  HRESULT GetOwnerName(char16_t** ownerName) override;
  // A new XmlDom::XmlElement on the root's first "metadata" child (a null
  // element when there is none); S_FALSE and no element once closed.
  HRESULT GetMetadataElement(InterfaceId iid, void** element) override;

  // IQelHasBaggage: not provided on this platform.
  HRESULT GetBaggageType(const char16_t* item, std::int32_t* kind) override;
  HRESULT GetBaggagePath(const char16_t* item, const char16_t* relativePath, char16_t** path) override;

  // DIQelIndexedXmlFile(2)
  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT CreateSearchScript(void** search) override;
  HRESULT Articles(void** articles) override;
  HRESULT Metadata(void** metadata) override;
  HRESULT Baggage(void** baggage) override;
  HRESULT CloseScript() override;

 private:
  // The package's main document, parsed anew; a null document once closed.
  XmlDom::XmlDocument LoadDocument() const;
  HRESULT RootAttribute(const char* name, char16_t** text) const;

  unicode::ustring path_;
  bool closed_ = true;
  CQelIndexedXml* owner_ = nullptr;
  std::vector<unicode::ustring> names_;
};

class CQelIndexedXmlFileArticles final
    : public Component<CQelIndexedXmlFileArticles, DIQelIndexedXmlFileArticles, IQelHasParent, IQelHasParentInit,
                       IQelHasApplication>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Count(std::uint32_t* count) override;
  HRESULT Item(std::uint32_t index, void** article) override;
  HRESULT Enumerator(void** enumerator) override;

 private:
  IQelIndexedXmlFileArticles& Package() const;
};

class CQelIndexedXmlFileArticle final
    : public Component<CQelIndexedXmlFileArticle, DIQelIndexedXmlFileArticle, IQelIndexedXmlFileArticle,
                       IQelHasParent, IQelHasParentInit, IQelHasApplication>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {
 public:
  void Attach(std::uint32_t index, unicode::ustring name, unicode::ustring path) {
    index_ = index;
    name_ = std::move(name);
    path_ = std::move(path);
  }

  HRESULT GetName(char16_t** name) override;
  HRESULT GetIndex(std::uint32_t* index) override;
  HRESULT GetXmlDocument(void** document) override;

  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Name(char16_t** name) override;
  HRESULT Index(std::uint32_t* index) override;
  HRESULT Xml(void** document) override;

 private:
  std::uint32_t index_ = 0;
  unicode::ustring name_;
  unicode::ustring path_;
};

}  // namespace LibraryTools
