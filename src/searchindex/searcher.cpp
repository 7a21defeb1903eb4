/*
 * Runs one query document against an index and pushes what it finds to virtual handlers. Search
 * builds a CQuery on its stack, publishes it and the index manager through query_ and manager_,
 * and lets the mode from ParseXmlQuery decide which walk runs. Both walks pull items until the
 * query has no more, a handler answers false or IsCancelled answers true. The base handlers answer
 * false, so without an override a walk ends at its first item.
 */
#include "searchindex/searcher.h"

#include <cstring>

#include "core/xml/xml_dom.h"
#include "searchindex/index_manager.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_document.h"
#include "searchindex/query/query_result.h"

namespace SearchUtil {
namespace {

// Clears the searcher's run-time pointers on every way out.
class RunScope {
 public:
  RunScope(CIndexManager*& manager, CQuery*& query) : manager_(manager), query_(query) {}
  ~RunScope() {
    manager_ = nullptr;
    query_ = nullptr;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  CIndexManager*& manager_;
  CQuery*& query_;
};

}  // namespace

bool CSearcher::Search(const CSearchRequest& request) {
  error_.clear();
  if (request.manager == nullptr || request.query == nullptr) return false;
  // Declared before the query and so destroyed after it: both pointers stay set while the CQuery
  // is torn down, and are cleared even when a handler throws.
  RunScope scope(manager_, query_);
  manager_ = request.manager;
  CQuery query(manager_);
  query_ = &query;
  query.SetCancelTest([this] { return IsCancelled(); });
  if (manager_->Version() == 1) {
    std::uint16_t level = 0;
    // The level reaches the query only when the override answers true; the base answer of false
    // leaves the query as it was.
    if (OnVersionOneOptions(level, *manager_)) query.SetVersionOneLevel(level);
  }
  // The budget grows with the document: a page's query cannot make the
  // walk run unbounded.
  const XmlDom::XmlString xml = request.query->GetXml();
  query.SizeWorkBudget(xml.c_str() != nullptr ? std::strlen(reinterpret_cast<const char*>(xml.c_str())) : 0);
  const XmlDom::XmlNode noAuxiliary;
  const std::uint32_t mode =
      ParseXmlQuery(query, *request.query, request.options, request.auxiliary != nullptr ? *request.auxiliary : noAuxiliary);
  if (mode == CQuery::kModeResults) {
    WalkResults();
  } else if (mode == CQuery::kModeTermList) {
    WalkTerms();
  }
  // Copied while the local query still exists. An exception from the walk skips this line, and
  // error_ then stays empty.
  error_ = query.ErrorText();
  return mode == CQuery::kModeResults || mode == CQuery::kModeTermList;
}

void CSearcher::WalkResults() {
  for (const CQueryResult* result = query_->NextResult(); result != nullptr; result = query_->NextResult()) {
    if (!OnResult(*result, query_->Score(*result)) || IsCancelled()) return;
  }
}

void CSearcher::WalkTerms() {
  std::uint32_t type = 0;
  for (const unicode::ustring* text = query_->NextTerm(type); text != nullptr; text = query_->NextTerm(type)) {
    if (!OnHit(*text, type) || IsCancelled()) return;
  }
}

bool CSearcher::OnVersionOneOptions(std::uint16_t&, CIndexManager&) { return false; }

bool CSearcher::OnResult(const CQueryResult&, std::int32_t) { return false; }

bool CSearcher::OnHit(const unicode::ustring&, std::uint32_t) { return false; }

bool CSearcher::IsCancelled() { return cancel_ ? cancel_() : false; }

}  // namespace SearchUtil
