// The search and library windows as their neighbours reach them: the search
// dialogs (basic, Bible, morphological), the search gadget, the front end's
// search agent (`VSearchAgent`) and the search results report, the reference
// and topic browsers, My Library, collections (`VCollections`) and the
// results grids pages create.
//
// What belongs here is only what the shell, the resource window, the page
// bridge and the reports call; the windows' own working stays in
// src/searchui/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"

namespace shell {
class Resource;
}

namespace searchui {

// The four strings of one title, subject or author of a resource: the
// metadata element's name, and the texts to show, to sort by and to filter on.
struct VResourceNormalizedStrings {
  std::string keyString;
  std::string displayString;
  std::string sortString;
  std::string filterString;

  bool operator==(const VResourceNormalizedStrings&) const = default;
};

// A search window's agent (`VSearchAgent`) as resource windows read it.
class SearchAgent {
 public:
  virtual ~SearchAgent() = default;
  virtual std::int64_t totalResultCount() const = 0;
  // The results in the shape of `templateRoot` (a "qel-search-results"
  // element): "results" elements with result "article" and hit "pos" and
  // "term-id" attributes. Null when there is nothing to give.
  virtual XmlDom::XmlElement results(const XmlDom::XmlElement& templateRoot) = 0;
  // The term's colour: "#" and six hexadecimal digits, red first.
  virtual std::string getTermColor(const std::string& termID) = 0;

  // Searches run by others than the windows (pages, cross references).
  // The query's root, a "qel-search-query" element; stops and clears first.
  virtual void setQuery(const XmlDom::XmlElement& /*query*/) {}
  // The whole search on the calling thread; its notifications arrive later
  // through the event loop.
  virtual void runSynchronousSearch() {}
  // 0 when the resource has no results.
  virtual std::int32_t getResourceResultCount(const std::string& /*resourceID*/) { return 0; }
  // The named values of results [start, start + count) of the resource, one
  // flat list in result order ("article": "HVR-AOL:" article "." offset ".0").
  virtual std::vector<std::string> getResultData(const std::string& /*resourceID*/,
                                                 const std::vector<std::string>& /*dataNames*/,
                                                 std::int32_t /*start*/, std::int32_t /*count*/) {
    return {};
  }
};

// What an agent tells the window that made it.
class SearchAgentDelegate {
 public:
  virtual ~SearchAgentDelegate() = default;
};

// What a search window of the application delegate's list of search
// controllers also is.
class SearchController {
 public:
  virtual ~SearchController() = default;
  // Null while the window has no agent.
  virtual SearchAgent* searchAgent() = 0;
};

// Posted with kCollectionsObject as object whenever the store's collections
// change; windows that list collections rebuild their lists.
inline constexpr const char* kCollectionsChangedNotification = "Vestamar Collections Changed Notification";
inline constexpr const char* kCollectionsObject = "VCollections";
// The fixed entries windows offer beside the user's collections; the store
// never stores a collection under either.
inline constexpr const char* kAllKnownResources = "All Known Resources";
inline constexpr const char* kAllOpenResources = "All Open Resources";

// The one store of the user's named collections of resources (`VCollections`),
// registered by the program. Names compare exactly as keys; a collection is
// its resource IDs in order. Main thread only. The operations that change
// something answer whether the collection file was written or removed.
class Collections {
 public:
  using Resources = std::vector<std::shared_ptr<const shell::Resource>>;

  virtual ~Collections() = default;

  // Every name, sorted ignoring case.
  virtual std::vector<std::string> userDefinedCollectionsList() const = 0;
  virtual std::size_t userDefinedCollectionCount() const = 0;
  // Nothing for a name that is not stored.
  virtual std::optional<std::vector<std::string>> resourceIDsInCollection(const std::string& name) const = 0;
  // The catalogue's records of the stored IDs, in order; IDs it does not
  // know are left out.
  virtual Resources resourcesInCollection(const std::string& name) const = 0;
  // The preferred title and the ID of an entry of resourcesInCollection; an
  // index outside it is a parameter failure.
  virtual std::string resourceNameInCollection(const std::string& name, int index) const = 0;
  virtual std::string resourceIDInCollection(const std::string& name, int index) const = 0;
  // Whether the name's collection file exists (names that map to one file
  // share the answer).
  virtual bool collectionNameExists(const std::string& name) const = 0;

  virtual bool addCollection(const std::string& name, const Resources& resources) = 0;
  virtual bool modifyCollection(const std::string& oldName, const std::string& newName,
                                const Resources& resources) = 0;
  virtual bool replaceCaseInsensitiveCollection(const std::string& name, const Resources& resources) = 0;
  virtual bool removeCollection(const std::string& name) = 0;
  virtual bool removeCaseInsensitiveCollection(const std::string& name) = 0;
};

// The search and library windows' entry point, registered by the program
// (frontend/registry.h).
class SearchWindows {
 public:
  virtual ~SearchWindows() = default;
  // A new search agent reporting to `delegate` (none: to nobody); null
  // while the windows have no agents.
  virtual std::shared_ptr<SearchAgent> makeSearchAgent(SearchAgentDelegate* /*delegate*/) { return nullptr; }
};

}  // namespace searchui
