#include "bridge/indexed_xml.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "bridge/engine_calls.h"
#include "bridge/script_results.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/fs/file_system.h"
#include "core/interfaces/indexed_xml.h"
#include "core/interfaces/utility.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_metadata.h"
#include "core/script/script_xml.h"
#include "core/unicode/utf8.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace {

constexpr const char* kIndexedXmlFacility = "IndexedXml";

void LogFailure(const std::string& message) {
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, kIndexedXmlFacility, message);
}

std::int32_t CountValue(std::uint32_t count) {
  return static_cast<std::int32_t>(std::min<std::uint32_t>(count, INT32_MAX));
}

// Item of a list: an index outside 0 .. count - 1 is nothing. `count` is
// what the list told; past it the engine answers an empty object or none.
template <class Wrapper, class Interface, class List>
std::shared_ptr<Wrapper> ListItem(const std::shared_ptr<List>& list, std::int32_t index, std::int32_t count,
                                  const char* failure) {
  if (index < 0 || index >= count) return nullptr;
  void* out = nullptr;
  if (Failed(Guarded([&] { return list->Item(static_cast<std::uint32_t>(index), &out); }))) {
    LogFailure(failure + std::to_string(index));
    return nullptr;
  }
  std::shared_ptr<Interface> item = Adopt<Interface>(out, list);
  return item ? std::make_shared<Wrapper>(std::move(item)) : nullptr;
}

// Count of a list, `unknown` (logged) when the engine cannot tell.
template <class List>
std::int32_t ListCount(List& list, std::int32_t unknown, const char* failure) {
  std::uint32_t count = 0;
  if (Failed(Guarded([&] { return list.Count(&count); }))) {
    LogFailure(failure);
    return unknown;
  }
  return CountValue(count);
}

// ---- script tables -------------------------------------------------------

const ScriptMethod kEntryMethods[] = {
    {"OpenFilePath", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& path = script::RequiredText(arguments, 0, "filePath != nil");
       return HostValue(Self<VIndexedXml>(self).openFilePath(path));
     }},
};
const ScriptClass kEntryClass{"VIndexedXml", kEntryMethods, {}};

const ScriptMethod kFileMethods[] = {
    {"CreateSearch", 0,
     [](ScriptHostObject& self, Arguments) { return HostValue(Self<VIndexedXmlFile>(self).createSearch()); }},
};
const ScriptProperty kFileProperties[] = {
    {"Name",
     [](ScriptHostObject& self) {
       const auto name = Self<VIndexedXmlFile>(self).name();
       return name ? ScriptValue::string(*name) : ScriptValue::null();
     }},
    {"Metadata", [](ScriptHostObject& self) { return HostValue(Self<VIndexedXmlFile>(self).metadata()); }},
    {"Articles", [](ScriptHostObject& self) { return HostValue(Self<VIndexedXmlFile>(self).articles()); }},
};
const ScriptClass kFileClass{"VIndexedXmlFile", kFileMethods, kFileProperties};

const ScriptMethod kArticlesMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return HostValue(Self<VIndexedXmlFileArticles>(self).item(script::IntegerArgument(arguments[0])));
     }},
};
const ScriptProperty kArticlesProperties[] = {
    {"Count", [](ScriptHostObject& self) { return ScriptValue::number(Self<VIndexedXmlFileArticles>(self).count()); }},
};
const ScriptClass kArticlesClass{"VIndexedXmlFileArticles", kArticlesMethods, kArticlesProperties};

const ScriptProperty kArticleProperties[] = {
    {"XML", [](ScriptHostObject& self) { return HostValue(Self<VIndexedXmlFileArticle>(self).xmlDocument()); }},
};
const ScriptClass kArticleClass{"VIndexedXmlFileArticle", {}, kArticleProperties};

// The element a page hands over: an element object, or a document's root.
XmlDom::XmlElement QueryElementOf(const ScriptValue& value) {
  if (const auto* element = value.hostObjectAs<VXmlElement>()) return element->xmlElement();
  if (const auto* document = value.hostObjectAs<VXmlDocument>()) return document->documentElement();
  return {};
}

const ScriptMethod kSearchMethods[] = {
    {"Start", 0,
     [](ScriptHostObject& self, Arguments) {
       Self<VIndexedXmlFileSearch>(self).startSearch();
       return ScriptValue();
     }},
};
const ScriptProperty kSearchProperties[] = {
    // Written only: a read gives null.
    {"Query", [](ScriptHostObject&) { return ScriptValue::null(); },
     [](ScriptHostObject& self, const ScriptValue& value) {
       Self<VIndexedXmlFileSearch>(self).setQuery(QueryElementOf(value));
     }},
    {"Status", [](ScriptHostObject& self) { return ScriptValue::number(Self<VIndexedXmlFileSearch>(self).status()); }},
    {"Results", [](ScriptHostObject& self) { return HostValue(Self<VIndexedXmlFileSearch>(self).searchResults()); }},
};
const ScriptClass kSearchClass{"VIndexedXmlFileSearch", kSearchMethods, kSearchProperties};

const ScriptMethod kResultsMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return HostValue(Self<VIndexedXmlFileSearchResults>(self).item(script::IntegerArgument(arguments[0])));
     }},
};
const ScriptProperty kResultsProperties[] = {
    {"Count",
     [](ScriptHostObject& self) { return ScriptValue::number(Self<VIndexedXmlFileSearchResults>(self).count()); }},
};
const ScriptClass kResultsClass{"VIndexedXmlFileSearchResults", kResultsMethods, kResultsProperties};

const ScriptProperty kResultProperties[] = {
    {"Hits", [](ScriptHostObject& self) { return HostValue(Self<VIndexedXmlFileSearchResult>(self).hits()); }},
};
const ScriptClass kResultClass{"VIndexedXmlFileSearchResult", {}, kResultProperties};

const ScriptMethod kHitsMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return HostValue(Self<VIndexedXmlFileSearchResultHits>(self).item(script::IntegerArgument(arguments[0])));
     }},
};
const ScriptProperty kHitsProperties[] = {
    {"Count",
     [](ScriptHostObject& self) { return ScriptValue::number(Self<VIndexedXmlFileSearchResultHits>(self).count()); }},
};
const ScriptClass kHitsClass{"VIndexedXmlFileSearchResultHits", kHitsMethods, kHitsProperties};

const ScriptProperty kHitProperties[] = {
    {"Node",
     [](ScriptHostObject& self) {
       return ScriptValue::number(Self<VIndexedXmlFileSearchResultHit>(self).nodeIndex());
     }},
};
const ScriptClass kHitClass{"VIndexedXmlFileSearchResultHit", {}, kHitProperties};

}  // namespace

// ---- the entry object ------------------------------------------------------

std::shared_ptr<VIndexedXml> VIndexedXml::create(DataRoots roots) {
  std::unique_ptr<IUnknown> made;
  try {
    made.reset(CreateObjectByName(GetClassRegistry(), CLSID_LibraryTools_QelIndexedXml));
  } catch (const std::bad_alloc&) {
  }
  // The entry's second interface is reached through its first, not asked
  // for: the object is the one implementation.
  auto* engine = dynamic_cast<IQelIndexedXml2*>(made.get());
  if (engine == nullptr) {
    LogFailure("VIndexedXml unable to create the indexed XML object");
    return nullptr;
  }
  made.release();
  return std::make_shared<VIndexedXml>(Adopt<IQelIndexedXml2>(engine, nullptr), std::move(roots));
}

const ScriptClass& VIndexedXml::scriptClass() const { return kEntryClass; }

std::shared_ptr<VIndexedXmlFile> VIndexedXml::openFilePath(const std::string& path) {
  const std::string failure = "VIndexedXml unable to get indexed file at path: " + path;
  const std::optional<std::filesystem::path> file =
      RegularFileBelowRoots(roots_ ? roots_() : std::vector<std::filesystem::path>{}, std::filesystem::path(path));
  // The engine takes 16-bit text: a name that does not survive the trip
  // could name another file.
  const std::u16string wide = file ? unicode::Utf16(file->native()) : std::u16string();
  if (!file || unicode::Utf8(wide) != file->native()) {
    LogFailure(failure);
    return nullptr;
  }
  void* out = nullptr;
  const HRESULT hr = Guarded([&] { return engine_->OpenFilePath(wide.c_str(), IID_IQelIndexedXmlFile, &out); });
  std::shared_ptr<IQelIndexedXmlFile> opened = Adopt<IQelIndexedXmlFile>(out, engine_);
  if (Failed(hr) || !opened) {
    LogFailure(failure);
    return nullptr;
  }
  return std::make_shared<VIndexedXmlFile>(std::move(opened));
}

// ---- the file ----------------------------------------------------------------

const ScriptClass& VIndexedXmlFile::scriptClass() const { return kFileClass; }

std::optional<std::string> VIndexedXmlFile::name() const {
  const auto metadata = Facet<IQelHasMetadata>(file_);
  if (!metadata) {
    LogFailure("VIndexedXmlFile unable to get Metadata");
    return std::nullopt;
  }
  WideStrArrayHolder text;
  if (Failed(Guarded([&] { return metadata->GetName(text.receive()); }))) {
    LogFailure("VIndexedXmlFile unable to get Metadata Name");
    return std::nullopt;
  }
  if (text.get() == nullptr) return std::nullopt;
  return unicode::Utf8(text.view());
}

std::shared_ptr<VMetadata> VIndexedXmlFile::metadata() const {
  const auto metadata = Facet<IQelHasMetadata>(file_);
  if (!metadata) {
    LogFailure("VIndexedXmlFile unable to get Metadata");
    return nullptr;
  }
  void* out = nullptr;
  const HRESULT hr = Guarded([&] { return metadata->GetMetadataElement(IID_IUnknown, &out); });
  const std::unique_ptr<XmlDom::XmlElement> element(static_cast<XmlDom::XmlElement*>(out));
  if (hr != S_OK || !element) {
    LogFailure("VIndexedXmlFile unable to get Metadata XML");
    return nullptr;
  }
  return VMetadata::fromElement(*element);
}

std::shared_ptr<VIndexedXmlFileArticles> VIndexedXmlFile::articles() const {
  const auto script = Facet<DIQelIndexedXmlFile>(file_);
  void* out = nullptr;
  const HRESULT hr = script ? Guarded([&] { return script->Articles(&out); }) : E_NOINTERFACE;
  auto articles = Adopt<DIQelIndexedXmlFileArticles>(out, file_);
  if (Failed(hr) || !articles) {
    LogFailure("VIndexedXmlFile unable to get Articles");
    return nullptr;
  }
  return std::make_shared<VIndexedXmlFileArticles>(std::move(articles));
}

namespace {

// What an engine search relies on until it is deleted: its file, and the
// handle through which it reads the query element a page set.
struct SearchKeep {
  std::shared_ptr<const void> file;
  XmlDom::XmlElement query;
};

}  // namespace

std::shared_ptr<VIndexedXmlFileSearch> VIndexedXmlFile::createSearch() const {
  auto keep = std::make_shared<SearchKeep>(SearchKeep{file_, {}});
  void* out = nullptr;
  const HRESULT hr = Guarded([&] { return file_->CreateSearch(IID_IQelIndexedXmlFileSearch, &out); });
  auto search = Adopt<IQelIndexedXmlFileSearch>(out, keep);
  if (Failed(hr) || !search) {
    LogFailure("VIndexedXmlFile unable to create search");
    return nullptr;
  }
  std::shared_ptr<XmlDom::XmlElement> query(keep, &keep->query);
  return std::make_shared<VIndexedXmlFileSearch>(std::move(search), std::move(query));
}

// ---- articles ------------------------------------------------------------------

const ScriptClass& VIndexedXmlFileArticles::scriptClass() const { return kArticlesClass; }

std::int32_t VIndexedXmlFileArticles::count() const {
  return ListCount(*articles_, -1, "VIndexedXmlFileArticles unable to get Count");
}

std::shared_ptr<VIndexedXmlFileArticle> VIndexedXmlFileArticles::item(std::int32_t index) const {
  // The engine answers nothing past its count; no count is asked first.
  return ListItem<VIndexedXmlFileArticle, DIQelIndexedXmlFileArticle>(articles_, index, INT32_MAX,
                                                                      "VIndexedXmlFileArticles unable to get item ");
}

const ScriptClass& VIndexedXmlFileArticle::scriptClass() const { return kArticleClass; }

std::shared_ptr<VXmlDocument> VIndexedXmlFileArticle::xmlDocument() const {
  void* out = nullptr;
  const HRESULT hr = Guarded([&] { return article_->Xml(&out); });
  const std::unique_ptr<XmlDom::XmlDocument> document(static_cast<XmlDom::XmlDocument*>(out));
  if (Failed(hr) || !document) {
    LogFailure("VIndexedXmlFileArticle unable to get XML document");
    return nullptr;
  }
  return std::make_shared<VXmlDocument>(*document);
}

// ---- the search ----------------------------------------------------------------

const ScriptClass& VIndexedXmlFileSearch::scriptClass() const { return kSearchClass; }

void VIndexedXmlFileSearch::setQuery(const XmlDom::XmlElement& element) {
  if (element.IsNull()) {
    LogFailure("VIndexedXmlFileSearch unable to set query");
    return;
  }
  // The engine keeps the address of this handle, which lives with it; the
  // handle holds the page's element and its document.
  *query_ = element;
  if (Failed(Guarded([&] { return search_->SetQuery(query_.get()); })))
    LogFailure("VIndexedXmlFileSearch unable to set query");
}

std::int32_t VIndexedXmlFileSearch::status() const {
  std::int32_t state = 0;
  if (Failed(Guarded([&] { return search_->GetStatus(&state); }))) {
    LogFailure("VIndexedXmlFileSearch unable to get status");
    return 0;
  }
  return state;
}

std::shared_ptr<VIndexedXmlFileSearchResults> VIndexedXmlFileSearch::searchResults() const {
  const auto script = Facet<DIQelIndexedXmlFileSearch>(search_);
  void* out = nullptr;
  const HRESULT hr = script ? Guarded([&] { return script->Results(&out); }) : E_NOINTERFACE;
  auto results = Adopt<DIQelIndexedXmlFileSearchResults>(out, search_);
  if (Failed(hr) || !results) {
    LogFailure("VIndexedXmlFileSearch unable to get results");
    return nullptr;
  }
  return std::make_shared<VIndexedXmlFileSearchResults>(std::move(results));
}

void VIndexedXmlFileSearch::startSearch() {
  // false: on this thread, not the engine's worker. The engine drops any
  // earlier run first.
  if (Failed(Guarded([&] { return search_->Start(false); }))) LogFailure("VIndexedXmlFileSearch unable to start query");
}

// ---- results and hits ------------------------------------------------------------

const ScriptClass& VIndexedXmlFileSearchResults::scriptClass() const { return kResultsClass; }

std::int32_t VIndexedXmlFileSearchResults::count() const {
  return ListCount(*results_, 0, "VIndexedXmlFileSearchResults unable to get count");
}

std::shared_ptr<VIndexedXmlFileSearchResult> VIndexedXmlFileSearchResults::item(std::int32_t index) const {
  // Past its count the engine makes an empty result: the count decides.
  return ListItem<VIndexedXmlFileSearchResult, DIQelIndexedXmlFileSearchResult>(
      results_, index, count(), "VIndexedXmlFileSearchResults unable to get item ");
}

const ScriptClass& VIndexedXmlFileSearchResult::scriptClass() const { return kResultClass; }

std::shared_ptr<VIndexedXmlFileSearchResultHits> VIndexedXmlFileSearchResult::hits() const {
  void* out = nullptr;
  const HRESULT hr = Guarded([&] { return result_->Hits(&out); });
  auto hits = Adopt<DIQelIndexedXmlFileSearchResultHits>(out, result_);
  if (Failed(hr) || !hits) {
    LogFailure("VIndexedXmlFileSearchResult unable to get hits");
    return nullptr;
  }
  return std::make_shared<VIndexedXmlFileSearchResultHits>(std::move(hits));
}

const ScriptClass& VIndexedXmlFileSearchResultHits::scriptClass() const { return kHitsClass; }

std::int32_t VIndexedXmlFileSearchResultHits::count() const {
  return ListCount(*hits_, 0, "VIndexedXmlFileSearchResultHits unable to get count");
}

std::shared_ptr<VIndexedXmlFileSearchResultHit> VIndexedXmlFileSearchResultHits::item(std::int32_t index) const {
  return ListItem<VIndexedXmlFileSearchResultHit, DIQelIndexedXmlFileSearchResultHit>(
      hits_, index, INT32_MAX, "VIndexedXmlFileSearchResultHits unable to get item ");
}

const ScriptClass& VIndexedXmlFileSearchResultHit::scriptClass() const { return kHitClass; }

std::uint32_t VIndexedXmlFileSearchResultHit::nodeIndex() const {
  std::uint32_t node = 0;
  if (Failed(Guarded([&] { return hit_->Node(&node); }))) {
    LogFailure("VIndexedXmlFileSearchResultHit unable to get node");
    return 0;
  }
  return node;
}

}  // namespace bridge
