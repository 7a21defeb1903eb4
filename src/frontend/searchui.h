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

namespace frontend {
class WindowController;
}
namespace platform {
class ScriptHostObject;
}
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

class SearchAgentDelegate;

// The front end's driver of one library search (`VSearchAgent`): it runs a
// "qel-search-query" on the engine's background searcher, counts what each
// resource reports and answers the results. Main thread only. Status: 0 idle,
// 1 starting, 2 running, 3 paused, 4 finished or stopped. Failed checks and
// assertions throw platform::ScriptException with their text.
class SearchAgent {
 public:
  virtual ~SearchAgent() = default;

  // The query's root, a "qel-search-query" element; stops and clears first.
  // Any other element is refused (logged), keeping the previous query.
  virtual void setQuery(const XmlDom::XmlElement& /*query*/) {}
  // The kept query, or a null element.
  virtual XmlDom::XmlElement query() const { return {}; }
  virtual void startSearch() {}
  // Status 2 only, else a failed assertion.
  virtual void pauseSearch() {}
  // Status 3 only, else a failed assertion.
  virtual void continueSearch() {}
  // In status 2 or 3: stops and waits for the worker; otherwise nothing.
  virtual void stopSearch() {}
  // Drops the searcher and its results, empties the counts; keeps the status.
  virtual void stopAndClearSearchResults() {}
  // The whole search on the calling thread; its notifications arrive later
  // through the event loop.
  virtual void runSynchronousSearch() {}
  virtual std::int32_t status() const { return 0; }
  // Not owned; null for none.
  virtual void setDelegate(SearchAgentDelegate* /*delegate*/) {}

  virtual std::int64_t totalResultCount() const = 0;
  virtual std::int64_t totalHitCount() const { return 0; }
  // The resources that reported, ordered without regard to letter case.
  virtual std::vector<std::string> getResultResources() const { return {}; }
  // 0 when the resource has no results.
  virtual std::int32_t getResourceResultCount(const std::string& /*resourceID*/) { return 0; }
  // The index terms a term-list search found in the resource, in order.
  virtual std::vector<std::string> topicResultsForResourceID(const std::string& /*resourceID*/) { return {}; }
  // The results in the shape of `templateRoot` (a "qel-search-results"
  // element): "results" elements with result "article" and hit "pos" and
  // "term-id" attributes, in a new document.
  virtual XmlDom::XmlElement results(const XmlDom::XmlElement& templateRoot) = 0;
  // The named values of results [start, start + count) of the resource, one
  // flat list in result order ("article": "HVR-AOL:" article "." offset ".0").
  virtual std::vector<std::string> getResultData(const std::string& /*resourceID*/,
                                                 const std::vector<std::string>& /*dataNames*/, std::int32_t /*start*/,
                                                 std::int32_t /*count*/) {
    return {};
  }
  // The term's colour: "#" and six hexadecimal digits, red first.
  virtual std::string getTermColor(const std::string& termID) = 0;
  // The object pages script ("Start", "Results", "Query"...); null when the
  // agent has none.
  virtual std::shared_ptr<platform::ScriptHostObject> scriptObject() { return nullptr; }
};

// What an agent tells the window that made it; each call does nothing unless
// overridden.
class SearchAgentDelegate {
 public:
  virtual ~SearchAgentDelegate() = default;
  virtual void searchAgentDidChangeStatus(SearchAgent& /*agent*/, std::int32_t /*status*/) {}
  // Resources searched over resources in the query, after each one.
  virtual void searchAgentProgress(SearchAgent& /*agent*/, double /*fraction*/) {}
  virtual void searchAgentResultsForResource(SearchAgent& /*agent*/, const std::string& /*resourceID*/,
                                             std::int32_t /*count*/, std::int32_t /*hitCount*/,
                                             std::int32_t /*totalHits*/) {}
  // 0.1 s after the search's last notification, once the status is 4.
  virtual void searchAgentComplete(SearchAgent& /*agent*/) {}
};

// Posted on the default notification centre after every result report of
// an agent; its object is the agent's name.
inline constexpr char kSearchAgentResultDidChangeNotification[] = "VSearchAgentResultDidChangeNotification";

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
  // The stored collection whose file the name's file is (the same file-safe
  // name, or one file where the file system ignores case): the one saving
  // under that name would replace. Nothing when none is stored.
  virtual std::optional<std::string> collectionOwningFileOf(const std::string& name) const {
    if (!resourceIDsInCollection(name)) return std::nullopt;
    return name;
  }

  virtual bool addCollection(const std::string& name, const Resources& resources) = 0;
  virtual bool modifyCollection(const std::string& oldName, const std::string& newName, const Resources& resources) = 0;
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
  // A new results grid for pages by its object name
  // ("LibraryTools.QelSearchResultsGrid",
  // "LibraryTools.QelSearchResultsReferenceGrid"); null for other names.
  virtual std::shared_ptr<platform::ScriptHostObject> makeResultsGrid(const std::string& /*name*/) { return nullptr; }
  // A new advanced query parser for pages (`VAdvancedQueryParser`: "parse",
  // "translateAdvancedQuery"); null while the windows have none.
  virtual std::shared_ptr<platform::ScriptHostObject> makeAdvancedQueryParser() { return nullptr; }

  // Searches the resources for the text in the results window without a
  // dialog (a new search gadget, started); false while there is none.
  virtual bool searchResources(const std::string& /*text*/, const std::vector<std::string>& /*resourceIDs*/) {
    return false;
  }

  // The basic search dialog, run application-modally: for a resource (empty:
  // none) and a term (empty: none), or for a group of resources under its
  // name. False while there is no dialog.
  virtual bool openBasicSearch(const std::string& /*resourceID*/, const std::string& /*term*/) { return false; }
  virtual bool openBasicSearchForGroup(const std::vector<std::string>& /*resourceIDs*/,
                                       const std::string& /*groupName*/) {
    return false;
  }

  // The reference browser and the topic browser, floating panels made on
  // first use and brought to the front; a text that is not empty becomes
  // their search text. False while there are no panels.
  virtual bool openReferenceBrowser(const std::string& /*text*/) { return false; }
  virtual bool openTopicBrowser(const std::string& /*text*/) { return false; }
  // The Bible search dialog, run application-modally, for a Bible (empty:
  // none) and a term (empty: none). False while there is no dialog.
  virtual bool openBibleSearch(const std::string& /*resourceID*/, const std::string& /*term*/) { return false; }
  // The morphological search dialog, run application-modally: for a
  // resource, else a language's first data type (both empty: as it was),
  // and a term (empty: none). False while there is no dialog.
  virtual bool openMorphBibleSearch(const std::string& /*resourceID*/, const std::string& /*language*/,
                                    const std::string& /*term*/) {
    return false;
  }
  // My Library and the define collections window, made on first use and
  // shown again afterwards. False while there is neither.
  virtual bool openMyLibrary() { return false; }
  virtual bool openDefineCollections() { return false; }
  // The controller of a library window or browser by its workspace type
  // ("MyLibrary", "ReferenceBrowser", "TopicBrowser"); null while not made.
  virtual frontend::WindowController* libraryWindowController(const std::string& /*type*/) { return nullptr; }
};

}  // namespace searchui
