// Indexed XML files for pages (Application.IndexedXml): open a library data
// file of XML articles with its prebuilt index, read its name, metadata and
// articles, search it and walk the results and their hits.
//
//   var file = Application.IndexedXml.OpenFilePath(path);
//   var search = file.CreateSearch();
//   search.Query = queryDocument.documentElement;
//   search.Start();                     // returns with Status 4
//   search.Results.Item(0).Hits.Item(0).Node
//
// Each object wraps one engine object of the tools' indexed XML components
// and is made afresh on every read. The engine's objects must not outlive
// what made them, so each holds its maker (the file, the search...) alive;
// no wrapper keeps its parent wrapper. A failed engine call is logged
// (facility "IndexedXml", level 3) and answers null, -1 (article count) or 0.
//
// Only files inside the library's data roots open: the canonical path must
// lie below one of them, so neither "..", a link nor an absolute path
// elsewhere reaches another file. Main thread only; a search runs on the
// calling thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "platform/script_value.h"

class DIQelIndexedXmlFileArticle;
class DIQelIndexedXmlFileArticles;
class DIQelIndexedXmlFileSearchResult;
class DIQelIndexedXmlFileSearchResultHit;
class DIQelIndexedXmlFileSearchResultHits;
class DIQelIndexedXmlFileSearchResults;
class IQelIndexedXml2;
class IQelIndexedXmlFile;
class IQelIndexedXmlFileSearch;
class VMetadata;
class VXmlDocument;

namespace bridge {

class VIndexedXmlFile;
class VIndexedXmlFileArticle;
class VIndexedXmlFileArticles;
class VIndexedXmlFileSearch;
class VIndexedXmlFileSearchResult;
class VIndexedXmlFileSearchResultHit;
class VIndexedXmlFileSearchResultHits;
class VIndexedXmlFileSearchResults;

class VIndexedXml final : public platform::ScriptHostObject {
 public:
  // The folders whose files may be opened, asked at every opening.
  using DataRoots = std::function<std::vector<std::filesystem::path>()>;

  // Null, logged, when the engine's entry object cannot be made.
  static std::shared_ptr<VIndexedXml> create(DataRoots roots);
  VIndexedXml(std::shared_ptr<IQelIndexedXml2> engine, DataRoots roots)
      : engine_(std::move(engine)), roots_(std::move(roots)) {}

  const platform::ScriptClass& scriptClass() const override;

  // Null (logged) for a path outside the data roots or a file the engine
  // cannot open.
  std::shared_ptr<VIndexedXmlFile> openFilePath(const std::string& path);

 private:
  std::shared_ptr<IQelIndexedXml2> engine_;
  DataRoots roots_;
};

class VIndexedXmlFile final : public platform::ScriptHostObject {
 public:
  explicit VIndexedXmlFile(std::shared_ptr<IQelIndexedXmlFile> file) : file_(std::move(file)) {}
  const platform::ScriptClass& scriptClass() const override;

  std::optional<std::string> name() const;
  // Over the file's metadata element (none when it has none); null when
  // the file gives no answer.
  std::shared_ptr<VMetadata> metadata() const;
  std::shared_ptr<VIndexedXmlFileArticles> articles() const;
  std::shared_ptr<VIndexedXmlFileSearch> createSearch() const;

 private:
  std::shared_ptr<IQelIndexedXmlFile> file_;
};

class VIndexedXmlFileArticles final : public platform::ScriptHostObject {
 public:
  explicit VIndexedXmlFileArticles(std::shared_ptr<DIQelIndexedXmlFileArticles> articles)
      : articles_(std::move(articles)) {}
  const platform::ScriptClass& scriptClass() const override;

  // -1 when the engine cannot tell.
  std::int32_t count() const;
  // Null outside the list.
  std::shared_ptr<VIndexedXmlFileArticle> item(std::int32_t index) const;

 private:
  std::shared_ptr<DIQelIndexedXmlFileArticles> articles_;
};

class VIndexedXmlFileArticle final : public platform::ScriptHostObject {
 public:
  explicit VIndexedXmlFileArticle(std::shared_ptr<DIQelIndexedXmlFileArticle> article) : article_(std::move(article)) {}
  const platform::ScriptClass& scriptClass() const override;

  // A new document of the article each time; null when it does not parse.
  std::shared_ptr<VXmlDocument> xmlDocument() const;

 private:
  std::shared_ptr<DIQelIndexedXmlFileArticle> article_;
};

class VIndexedXmlFileSearch final : public platform::ScriptHostObject {
 public:
  // `query` is the handle the engine search reads its query through; it
  // lives as long as the engine search does.
  VIndexedXmlFileSearch(std::shared_ptr<IQelIndexedXmlFileSearch> search, std::shared_ptr<XmlDom::XmlElement> query)
      : search_(std::move(search)), query_(std::move(query)) {}
  const platform::ScriptClass& scriptClass() const override;

  // The search reads this element itself when it starts (not a copy made
  // now): a change to it before Start changes the query. A null handle is
  // refused (logged) and the query stays.
  void setQuery(const XmlDom::XmlElement& element);
  // 0 before the first Start, 4 once Start has returned.
  std::int32_t status() const;
  std::shared_ptr<VIndexedXmlFileSearchResults> searchResults() const;
  // Runs the search to its end on this thread; an earlier run is dropped.
  void startSearch();

 private:
  std::shared_ptr<IQelIndexedXmlFileSearch> search_;
  std::shared_ptr<XmlDom::XmlElement> query_;
};

class VIndexedXmlFileSearchResults final : public platform::ScriptHostObject {
 public:
  explicit VIndexedXmlFileSearchResults(std::shared_ptr<DIQelIndexedXmlFileSearchResults> results)
      : results_(std::move(results)) {}
  const platform::ScriptClass& scriptClass() const override;

  std::int32_t count() const;
  std::shared_ptr<VIndexedXmlFileSearchResult> item(std::int32_t index) const;

 private:
  std::shared_ptr<DIQelIndexedXmlFileSearchResults> results_;
};

class VIndexedXmlFileSearchResult final : public platform::ScriptHostObject {
 public:
  explicit VIndexedXmlFileSearchResult(std::shared_ptr<DIQelIndexedXmlFileSearchResult> result)
      : result_(std::move(result)) {}
  const platform::ScriptClass& scriptClass() const override;

  std::shared_ptr<VIndexedXmlFileSearchResultHits> hits() const;

 private:
  std::shared_ptr<DIQelIndexedXmlFileSearchResult> result_;
};

class VIndexedXmlFileSearchResultHits final : public platform::ScriptHostObject {
 public:
  explicit VIndexedXmlFileSearchResultHits(std::shared_ptr<DIQelIndexedXmlFileSearchResultHits> hits)
      : hits_(std::move(hits)) {}
  const platform::ScriptClass& scriptClass() const override;

  std::int32_t count() const;
  std::shared_ptr<VIndexedXmlFileSearchResultHit> item(std::int32_t index) const;

 private:
  std::shared_ptr<DIQelIndexedXmlFileSearchResultHits> hits_;
};

class VIndexedXmlFileSearchResultHit final : public platform::ScriptHostObject {
 public:
  explicit VIndexedXmlFileSearchResultHit(std::shared_ptr<DIQelIndexedXmlFileSearchResultHit> hit)
      : hit_(std::move(hit)) {}
  const platform::ScriptClass& scriptClass() const override;

  // The index of the matching node; 0 when unknown.
  std::uint32_t nodeIndex() const;

 private:
  std::shared_ptr<DIQelIndexedXmlFileSearchResultHit> hit_;
};

}  // namespace bridge
