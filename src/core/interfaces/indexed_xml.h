// Indexed XML packages: library data files that carry XML articles with a
// prebuilt search index ("index.dat"), their search and its results. Texts
// come out as new 16-bit copies the caller frees with array delete; objects
// come out new and owned by the caller, and must not outlive the package
// they came from.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"
#include "core/interfaces/unprovided.h"

namespace XmlDom {
class XmlElement;
}

// One hit of a result: a position of the index split by the package's
// "max-offset" into a node index and an offset within that node.
struct HitTriple {
  std::uint32_t node = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

// One result as a search hands it out. `hits` is a malloc'ed array of
// `hitCount` triples that the receiver frees with free().
struct ResultRecord {
  std::uint32_t document = 0;
  std::uint32_t hitCount = 0;
  HitTriple* hits = nullptr;
};

// The worker's states.
inline constexpr std::int32_t kIndexedXmlSearchMade = 0;
inline constexpr std::int32_t kIndexedXmlSearchRunning = 2;
inline constexpr std::int32_t kIndexedXmlSearchEnded = 4;

VESTAMAR_DECLARE_INTERFACE(IQelIndexedXml);
class IQelIndexedXml : public virtual IUnknown {
 public:
  // Not provided on this platform: E_NOTIMPL, nothing opened.
  virtual HRESULT OpenFile(const char16_t* path, InterfaceId iid, void** out) = 0;
};

// Not answered by QueryInterface: the IQelIndexedXml pointer carries it.
VESTAMAR_DECLARE_INTERFACE(IQelIndexedXml2);
class IQelIndexedXml2 : public virtual IQelIndexedXml {
 public:
  // Opens the package at `path` and hands out the new package as `iid`.
  virtual HRESULT OpenFilePath(const char16_t* path, InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXml);
class DIQelIndexedXml : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT OpenFileScript(const char16_t* path, void** file) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXml2);
class DIQelIndexedXml2 : public virtual DIQelIndexedXml {
 public:
  virtual HRESULT OpenFilePathScript(const char16_t* path, void** file) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelIndexedXmlFile);
class IQelIndexedXmlFile : public virtual IUnknown {
 public:
  // A new search over this package as `iid`.
  virtual HRESULT CreateSearch(InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelIndexedXmlFile2);
class IQelIndexedXmlFile2 : public virtual IQelIndexedXmlFile {
 public:
  virtual HRESULT Close() = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelIndexedXmlFileArticles);
class IQelIndexedXmlFileArticles : public virtual IUnknown {
 public:
  // The article of that manifest name (letter case counts); S_OK and null
  // for a name not in the manifest.
  virtual HRESULT GetItemByName(const char16_t* name, InterfaceId iid, void** out) = 0;
  // Not provided on this platform (-1).
  virtual HRESULT GetEnumerator(InterfaceId iid, void** out) = 0;
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  // S_OK and null at or past the count.
  virtual HRESULT GetItem(std::uint32_t index, InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXmlFile);
class DIQelIndexedXmlFile : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT CreateSearchScript(void** search) = 0;
  virtual HRESULT Articles(void** articles) = 0;
  virtual HRESULT Metadata(void** metadata) = 0;
  virtual HRESULT Baggage(void** baggage) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXmlFile2);
class DIQelIndexedXmlFile2 : public virtual DIQelIndexedXmlFile {
 public:
  virtual HRESULT CloseScript() = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXmlFileArticles);
class DIQelIndexedXmlFileArticles : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Count(std::uint32_t* count) = 0;
  // A new DIQelIndexedXmlFileArticle; S_OK and null past the count.
  virtual HRESULT Item(std::uint32_t index, void** article) = 0;
  // Answers E_FAIL: the package provides no enumerator.
  virtual HRESULT Enumerator(void** enumerator) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelIndexedXmlFileArticle);
class IQelIndexedXmlFileArticle : public virtual IUnknown {
 public:
  virtual HRESULT GetName(char16_t** name) = 0;
  virtual HRESULT GetIndex(std::uint32_t* index) = 0;
  // A new XmlDom::XmlDocument on the parsed article; the caller deletes it.
  virtual HRESULT GetXmlDocument(void** document) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXmlFileArticle);
class DIQelIndexedXmlFileArticle : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Name(char16_t** name) = 0;
  virtual HRESULT Index(std::uint32_t* index) = 0;
  virtual HRESULT Xml(void** document) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelIndexedXmlFileSearch);
class IQelIndexedXmlFileSearch : public virtual IUnknown {
 public:
  // The worker's state (kIndexedXmlSearch...); 0 before the first run.
  virtual HRESULT GetStatus(std::int32_t* state) = 0;
  // The element given to SetQuery, as it was given.
  virtual HRESULT GetQuery(InterfaceId iid, void** query) = 0;
  // Borrows the "qel-search-query" element until a run has copied it.
  virtual HRESULT SetQuery(XmlDom::XmlElement* query) = 0;
  // Fills records[0 .. written) from result `start` on, at most `count`.
  virtual HRESULT GetResults(std::uint32_t start, std::uint32_t count, ResultRecord* records,
                             std::uint32_t* written) = 0;
  virtual HRESULT GetResultCount(std::uint32_t* count) = 0;
  // S_OK when the run began (asynchronous) or ran its query (synchronous).
  virtual HRESULT Start(bool asynchronous) = 0;
  // S_FALSE when there is no worker; otherwise stops it and waits for it.
  virtual HRESULT Stop() = 0;
};

// Not provided on this platform.
VESTAMAR_DECLARE_INTERFACE(IQelIndexedXmlFileSearchCallbacks);
class IQelIndexedXmlFileSearchCallbacks
    : public UnprovidedSlots<UnprovidedRoot<struct IQelIndexedXmlFileSearchCallbacksTag>, 2> {};

VESTAMAR_DECLARE_INTERFACE(IQelIndexedXmlFileSearchEvents);
class IQelIndexedXmlFileSearchEvents : public virtual IUnknown {
 public:
  virtual HRESULT OnStatusChanged(std::int32_t state) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXmlFileSearch);
class DIQelIndexedXmlFileSearch : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Status(std::int32_t* state) = 0;
  virtual HRESULT Query(void** query) = 0;
  virtual HRESULT PutQuery(XmlDom::XmlElement* query) = 0;
  // A new DIQelIndexedXmlFileSearchResults over this search.
  virtual HRESULT Results(void** results) = 0;
  virtual HRESULT StartScript(bool asynchronous) = 0;
  virtual HRESULT StopScript() = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXmlFileSearch2);
class DIQelIndexedXmlFileSearch2 : public virtual DIQelIndexedXmlFileSearch {
 public:
  // Neither is provided on this platform: both answer E_FAIL.
  virtual HRESULT Reserved1(void* argument) = 0;
  virtual HRESULT Reserved2(void* argument) = 0;
};

// Not provided on this platform.
VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXmlFileSearchEventsBridge);
class DIQelIndexedXmlFileSearchEventsBridge
    : public UnprovidedSlots<UnprovidedRoot<struct DIQelIndexedXmlFileSearchEventsBridgeTag>, 2> {};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXmlFileSearchResults);
class DIQelIndexedXmlFileSearchResults : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Count(std::uint32_t* count) = 0;
  // A new DIQelIndexedXmlFileSearchResult loaded for `index`; past the count
  // one with document 0 and no hits.
  virtual HRESULT Item(std::uint32_t index, void** result) = 0;
  // Not provided on this platform (-1).
  virtual HRESULT Enumerator(void** enumerator) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXmlFileSearchResult);
class DIQelIndexedXmlFileSearchResult : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Document(std::uint32_t* document) = 0;
  // A new DIQelIndexedXmlFileSearchResultHits over the result's record.
  virtual HRESULT Hits(void** hits) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXmlFileSearchResultHits);
class DIQelIndexedXmlFileSearchResultHits : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Count(std::uint32_t* count) = 0;
  // A new DIQelIndexedXmlFileSearchResultHit; S_OK and null past the count.
  virtual HRESULT Item(std::uint32_t index, void** hit) = 0;
  // Not provided on this platform (-1).
  virtual HRESULT Enumerator(void** enumerator) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelIndexedXmlFileSearchResultHit);
class DIQelIndexedXmlFileSearchResultHit : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Node(std::uint32_t* node) = 0;
  virtual HRESULT Offset(std::uint32_t* offset) = 0;
  virtual HRESULT Length(std::uint32_t* length) = 0;
};
