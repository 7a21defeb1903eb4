// The page scripting bridge and WordLink as their neighbours reach them: the
// application object (`VApplication`: named files, script utilities, the
// window lists, parameter sets for pages), WordLink (`VWordLinkHandler`, its
// data types and verbs), the front end's data type manager, the Bible tools,
// morphology and citation-format helpers, and the script objects other
// windows hand to pages (resources, metadata, librarian lists, XML documents
// and elements).
//
// What belongs here is only what the shell, the resource window, the reports
// and the search windows call; the bridge's own working stays in src/bridge/.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/command_parameters.h"
#include "platform/script_value.h"

namespace frontend {
class WindowController;
}
namespace shell {
class JobCallback;
}

namespace bridge {

class ResourceObject;

// A stretch of one resource's text as pages hold it (`VResourceTextRange`).
class TextRangeObject : public platform::ScriptHostObject {
 public:
  struct Element {
    std::string reference;  // data type name, ".", the reference
    std::shared_ptr<TextRangeObject> range;
    std::string fields;  // field names separated by spaces
  };
  // The resource object the range belongs to; null when it has gone.
  virtual std::shared_ptr<ResourceObject> parentResource() const = 0;
  // The elements in text order under the options (null: the default ones);
  // none when the engine gives none.
  virtual std::vector<Element> getElements(const std::string* options) = 0;
  // The text in an output format ("plain", "rich-text", ...); "" for none.
  virtual std::string text(const std::string& format) = 0;
};

// A resource as pages and the shell read it (`VResourceImpl`): its engine
// views open on first need. An object made on one thread is used only there.
class ResourceObject : public platform::ScriptHostObject {
 public:
  // The engine's score of the reference with the minimum score; 0 when the
  // resource cannot be opened.
  virtual std::int32_t scoreReference(const std::string& reference, std::int32_t minimum) = 0;
  // Text ranges: each null or "" (and a log line) when the engine refuses.
  // A saved range of this resource, or a bare position string.
  virtual std::shared_ptr<TextRangeObject> loadRangeFromString(const std::string& saved) = 0;
  virtual std::shared_ptr<TextRangeObject> createRangeFromPosition(const std::string& position) = 0;
  // The saved form, without a leading "|".
  virtual std::string saveRangeToString(TextRangeObject& range) = 0;
  virtual std::string convertRangeToPosition(TextRangeObject& range) = 0;
};

// The bridge's entry point, registered by the program (frontend/registry.h).
// The script objects it makes for other windows answer null until the bridge
// builds them.
class Bridge {
 public:
  virtual ~Bridge() = default;

  using ScriptObject = std::shared_ptr<platform::ScriptHostObject>;

  // A resource for pages to read and navigate (`VResourceImpl`); null when
  // the catalogue has no record of it.
  virtual std::shared_ptr<ResourceObject> openResource(const std::string& /*resourceID*/) { return nullptr; }
  // A metadata object over a metadata document (`VMetadata`); empty text for
  // an empty object.
  virtual ScriptObject metadata(const std::string& /*metadataXml*/) { return nullptr; }
  // A list of catalogue resources, in the order given (`VLibrarianResources`).
  virtual ScriptObject librarianResources(const std::vector<std::string>& /*resourceIDs*/) { return nullptr; }
  // The catalogue's information object (`VLibrarianInformation`).
  virtual ScriptObject librarianInformation() { return nullptr; }
  // Every file of one resource ID (`VLibrarianLocations`).
  virtual ScriptObject librarianLocations(const std::string& /*resourceID*/) { return nullptr; }
  // An XML document for scripts (`VXmlDocument`) over UTF-8 text.
  virtual ScriptObject xmlDocument(const std::string& /*xml*/) { return nullptr; }
};

// A page's preferences under one preferences path (`VUserPreferences`): key
// paths "A/B" holding named text values, kept in the user default
// "QelUserPreferences" and written through at every change.
class UserPreferences : public platform::ScriptHostObject {
 public:
  // The stored text, or `defaultValue` when none is stored.
  virtual std::string getValue(const std::string& key, const std::string& name,
                               const std::string& defaultValue) const = 0;
  virtual void setValue(const std::string& key, const std::string& name, const std::string& value) = 0;
  virtual void deleteValue(const std::string& key, const std::string& name) = 0;
  virtual bool valueExists(const std::string& key, const std::string& name) const = 0;
  virtual void deleteKey(const std::string& key) = 0;
  // The names of the keys one level below `key`, those holding only deeper
  // keys included.
  virtual std::vector<std::string> keyNames(const std::string& key) const = 0;
};

// The descriptor a report window hands its page as the report's name
// (`VReport`); the path, relative to the Shell folder, is the window's only.
class Report : public platform::ScriptHostObject {
 public:
  virtual const std::string& reportName() const = 0;
  virtual const std::string& reportPath() const = 0;
  virtual void setReportName(std::string name) = 0;
  virtual void setReportPath(std::string path) = 0;
};

// The installed citation formats (`VCitationFormats`) as windows use them:
// the preferences window's citation-style menu, and the citation of a
// resource that copying a citation, the bibliography report and the
// information panel show. Main thread only.
class CitationFormats {
 public:
  virtual ~CitationFormats() = default;
  // Format name to its English title, and title to name (of two formats
  // with one title, the later one's name), as the formats were when the
  // collection was made.
  virtual const std::map<std::string, std::string>& nameToTitleMap() const = 0;
  virtual const std::map<std::string, std::string>& titleToNameMap() const = 0;
  // The resource's citation in the "bibliographic" style of the user's
  // "CitationStyle" format (the first installed one when that is unset or
  // gone), from its MARC record, else its Dublin Core metadata. "" without a
  // format, the resource or such metadata; none when the format renders
  // nothing.
  virtual std::optional<std::string> bibliographicCitationForResourceID(const std::string& resourceID) = 0;
};

// A publisher of the library as windows list it (`VCompany`): its name and
// its titles by language, copied from the company file.
struct CompanyTitles {
  std::string name;
  std::map<std::string, std::string> titles;  // language to title
  // The language's title, else the first language's; "" without any.
  std::string titleForLanguage(const std::string& language) const {
    const auto found = titles.find(language);
    if (found != titles.end()) return found->second;
    return titles.empty() ? std::string() : titles.begin()->second;
  }
};

// The library's publishers (`VCompanies`) as windows list them. Main thread
// only.
class Companies {
 public:
  virtual ~Companies() = default;
  // Every named company, by English title without regard to case.
  virtual std::vector<CompanyTitles> companiesSortedByTitle() const = 0;
  // The first company of exactly that name.
  virtual std::optional<CompanyTitles> companyWithName(const std::string& name) const = 0;
};

// The library's pericope sets (`VPericopeSets`) as the guide and home pages
// look a typed passage up: by title when the text is no reference, else by
// reference. Each answers a `VPericopes` for the page, or null when the
// engine gives no list; a negative count fails the parameter check (as a
// platform::ScriptException). Main thread only.
class PericopeSets {
 public:
  virtual ~PericopeSets() = default;
  // Match types: "full" (equal titles, letter case aside) or "similar".
  virtual std::shared_ptr<platform::ScriptHostObject> matchTitleInAllSets(const std::string& title,
                                                                          std::int32_t maxResults,
                                                                          std::int32_t minimumScore,
                                                                          const std::string& matchType) = 0;
  // Comparison types as the engine reads them ("" intersects).
  virtual std::shared_ptr<platform::ScriptHostObject> findReferenceInAllSets(const std::string& reference,
                                                                             std::int32_t maxResults,
                                                                             const std::string& compareType) = 0;
};

// The one application object of pages (`VApplication`), registered by the
// program (frontend/registry.h). Main thread only.
class Application : public platform::ScriptHostObject {
 public:
  // The registered application object; throws frontend::NotRegistered before.
  static Application& sharedInstance();
  // What a page's window gets as its root `Application`: this object, kept
  // alive while a page holds it; null where there is none to share.
  virtual std::shared_ptr<platform::ScriptHostObject> pageObject() { return nullptr; }

  // The page path registered under the name, relative to the Shell folder.
  virtual std::optional<std::string> pathForNamedFile(const std::string& name) const = 0;
  // The one preferences object of the path, made on first request.
  virtual std::shared_ptr<UserPreferences> userPreferences(const std::string& path) = 0;
  // A new report descriptor (`initWithName:path:`).
  virtual std::shared_ptr<Report> makeReport(std::string name, std::string path) const = 0;

  // Window lists: activation appends a window to Windows when absent and
  // moves it to the head of RecentWindows; closing removes it from both.
  virtual void windowControllerActivated(frontend::WindowController& controller) = 0;
  virtual void windowControllerClosed(frontend::WindowController& controller) = 0;
  // RecentWindows in order, most recently activated first.
  virtual std::vector<frontend::WindowController*> recentWindowControllers() const = 0;
  // Windows in order, the first activated first.
  virtual std::vector<frontend::WindowController*> windowControllers() const { return {}; }

  // The shared citation formats and pericope sets, made at the first
  // request; null where there are none.
  virtual CitationFormats* citationFormats() { return nullptr; }
  virtual PericopeSets* pericopeSets() { return nullptr; }
  // The library's publishers, read at start-up; null where there are none.
  virtual Companies* companyList() { return nullptr; }
  // Markup from resources and companies made safe for a page: only the
  // HTML sanitiser's allow-list passes. Without one nothing does.
  virtual std::string sanitizeHtml(const std::string& /*html*/) const { return {}; }

  // Fires every queued deferred call of every page at once.
  virtual void processAllCallSoons() = 0;

  // The installed resources of the resource's first type (cut at ".x-"), and
  // the resource's index among them (-1 when absent) in `resourceIndex`.
  // Throws std::invalid_argument for any association but "parallel".
  virtual std::vector<std::string> getAssociatedResources(const std::string& associationType,
                                                          const std::string& resourceID,
                                                          int* resourceIndex = nullptr) = 0;
};

// A verb of a WordLink data type: a resource to open (its name is the
// resource ID) or a command to run.
struct WordLinkVerb {
  std::string name;
  std::string title;
  std::optional<std::string> resourceID;  // none: not a resource's verb
  bool enabled = true;
};

// A data type as WordLink sees it: what a pointer over a reference of it
// does ("render" shows the reference in the status line), what a hover
// does, its title and its verbs in the default and in the user's order.
struct WordLinkDataType {
  std::string name;
  std::string overAction;
  std::string hoverAction;
  std::string title;
  std::vector<WordLinkVerb> defaultVerbs;
  std::vector<WordLinkVerb> userPromotedVerbs;
};

// WordLink (`VWordLinkHandler`): which resource should show a reference.
// Registered by the program (frontend/registry.h) in a slot of its own. Every
// call is safe from the WordLink worker threads as well as the main thread.
class WordLinkHandler {
 public:
  virtual ~WordLinkHandler() = default;
  // The data type of the reference's prefix (before its first "."); nothing
  // when WordLink knows none.
  virtual std::optional<WordLinkDataType> dataTypeForReference(const std::string& reference) = 0;
  // The command a named verb runs for the reference; nothing when none.
  virtual std::optional<std::string> getExecuteCommandForReference(const std::string& reference,
                                                                   const std::string& verb) = 0;
  // Up to `count` commands that show the reference (-1: as many as fit),
  // preferring the resources given. Polls the job and stops early once it
  // is cancelled.
  virtual std::vector<shell::VVestamarParameters> wordLink(const std::string& reference,
                                                           const shell::VVestamarParameters& options, int count,
                                                           const std::vector<std::string>& preferredResourceIDs,
                                                           const std::shared_ptr<shell::JobCallback>& job) = 0;
  // Every data type by sort title. Main thread.
  virtual std::vector<WordLinkDataType> sortedDataTypes() = 0;
  // The preferred Bible: the first of the user's order of "bible"; nothing
  // when the user has promoted none. Main thread.
  virtual std::optional<std::string> defaultBibleResourceID() = 0;
  virtual void setDefaultBibleResourceID(const std::string& resourceID) = 0;
};

// The Bible tools as the search windows read them (`VBibleTools`), registered
// by the program (frontend/registry.h). Main thread only.
class BibleTools {
 public:
  virtual ~BibleTools() = default;

  // A predefined Bible range: its title and the reference, in a form the
  // "bible" data type parses.
  struct BibleRange {
    std::string title;
    std::string reference;
    friend bool operator==(const BibleRange&, const BibleRange&) = default;
  };
  // The predefined ranges, in the order of the configuration.
  virtual std::vector<BibleRange> bibleRanges() const = 0;
  // Morphology data type name to the absolute path of the page of its
  // options, and of the page of its agreement options.
  virtual std::map<std::string, std::string> morphDataTypeToUIMap() const = 0;
  virtual std::map<std::string, std::string> morphDataTypeToAgreementUIMap() const = 0;
};

// The morphology service (`VMorphUtil`): the morphology data types, their
// languages, and which installed resources carry them as the catalogue was
// at the first question. Registered by the program (frontend/registry.h).
// Main thread only.
class MorphUtil {
 public:
  virtual ~MorphUtil() = default;
  // The data types of the language, in the table's order; every one for an
  // empty language.
  virtual std::vector<std::string> getDataTypes(const std::string& language) = 0;
  // The data type's language; "" for a name outside the table.
  virtual std::string getLanguageForDataType(const std::string& dataType) = 0;
  // The resources linked to the data type, in no particular order.
  virtual std::vector<std::string> getResourcesOfDataType(const std::string& dataType) = 0;
  // Whether the resource is a Bible among the examined resources.
  virtual bool isMorphBibleResource(const std::string& resourceID) = 0;
  // The data types found in at least one resource.
  virtual std::vector<std::string> getDataTypesInUse() { return {}; }
  // Every examined resource, with or without morphology.
  virtual std::vector<std::string> getMorphResources() { return {}; }
  // The resource's data types; nothing for a resource not examined.
  virtual std::optional<std::vector<std::string>> getDataTypesForResource(const std::string& /*resourceID*/) {
    return std::nullopt;
  }
};

}  // namespace bridge
