// CSearcher: runs one search query document over one open search index and
// hands what it finds to overridable calls: every matching document with
// its score in ascending document order, or, in term-list mode, every term
// of the query. A call that answers false ends the search; after every call
// that answers true the searcher asks IsCancelled.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/unicode/ustring.h"

namespace XmlDom {
class XmlElement;
class XmlNode;
}  // namespace XmlDom

namespace SearchUtil {

class CIndexManager;
class CQuery;
class CQueryOptions;
struct CQueryResult;

// What a caller hands to CSearcher::Search; all borrowed.
struct CSearchRequest {
  CIndexManager* manager = nullptr;
  // A "qel-search-query" or a bare "query" element.
  const XmlDom::XmlElement* query = nullptr;
  // Read by the caller; takes the place of the document's "options".
  const CQueryOptions* options = nullptr;
  // Names of the index's term indexes and fields; may be null.
  const XmlDom::XmlNode* auxiliary = nullptr;
};

class CSearcher {
 public:
  // Asked by the base IsCancelled; true stops the search.
  using CancelFunction = std::function<bool()>;

  CSearcher() = default;
  virtual ~CSearcher() = default;
  CSearcher(const CSearcher&) = delete;
  CSearcher& operator=(const CSearcher&) = delete;

  // True when the query was read and walked, also when a call or a cancel
  // cut the walk short; false for an incomplete request or a query that
  // does not parse (ErrorText then says why). Exceptions of the query or
  // of the calls pass through.
  bool Search(const CSearchRequest& request);

  // Why the last search failed or stopped early: the query's error text,
  // empty when it had none.
  const std::string& ErrorText() const { return error_; }

  void SetCancelFunction(CancelFunction cancel) { cancel_ = std::move(cancel); }

 protected:
  // Version 1 indexes only: may set `level`, the level of the documents
  // (0 on entry); true to use it.
  virtual bool OnVersionOneOptions(std::uint16_t& level, CIndexManager& manager);
  // Once per matching document; the result is valid only during the call.
  virtual bool OnResult(const CQueryResult& result, std::int32_t score);
  // Once per query term in term-list mode: 0 location, 1 reference, 2 text,
  // 3 topic. The text is valid only during the call.
  virtual bool OnHit(const unicode::ustring& text, std::uint32_t type);
  virtual bool IsCancelled();

  // Set only while Search runs.
  CIndexManager* Manager() const { return manager_; }
  CQuery* Query() const { return query_; }

 private:
  void WalkResults();
  void WalkTerms();

  CIndexManager* manager_ = nullptr;
  CQuery* query_ = nullptr;
  CancelFunction cancel_;
  std::string error_;
};

}  // namespace SearchUtil
