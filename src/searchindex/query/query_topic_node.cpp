/*
 * Returns the documents filed under a topic, one document-level result each. The constructor does
 * all the lookup and mapping and spends the work budget there; afterwards the node only moves
 * next_ along the finished documents_ list.
 */
#include "searchindex/query/query_topic_node.h"

#include <algorithm>

#include "searchindex/index_manager.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_term_record.h"
#include "searchindex/term.h"
#include "searchindex/topic_index.h"

namespace SearchUtil {
namespace {

// Unit by unit: a level map's name may hold a 0 unit.
bool SameName(const ILevelMap& a, const ILevelMap& b) {
  const unicode::ustring& x = a.GetName();
  const unicode::ustring& y = b.GetName();
  return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

}  // namespace

CQueryTopicNode::CQueryTopicNode(CQuery* query, const unicode::ustring& topic, const unicode::ustring* listName)
    : CQueryNode(query), topic_(topic) {
  std::vector<std::uint32_t> ids;
  // Without a topic index the ids stay empty: the node is registered all the same, but exhausted
  // from the start.
  if (CTopicIndex* topics = query_->TopicIndex()) {
    const CTerm term(topic_.view());
    if (listName != nullptr)
      topics->FindIds(*listName, term, ids);
    else
      topics->FindIds(nullptr, term, ids);
  }

  CIndexManager* manager = query_->IndexManager();
  const ILevelMap* level = query_->CurrentLevelMap();
  const ILevelMap* first = manager->FirstLevelMap();
  if (manager->Version() == 1) {
    // Ids are index documents.
    for (const std::uint32_t id : ids)
      if (!AppendMapped(id)) break;
  } else if (level != nullptr && first != nullptr && !SameName(*level, *first)) {
    // Ids are units of the first map: each becomes the documents its index
    // documents lie in.
    for (const std::uint32_t id : ids) {
      std::uint32_t from = 0;
      std::uint32_t to = 0;
      first->UnitRange(id, from, to);
      bool spent = false;
      // The range includes its end, which may be the largest 32-bit number; a 32-bit counter would
      // then wrap to 0 and never stop.
      for (std::uint64_t unit = from; unit <= to && !spent; ++unit) spent = !AppendMapped(static_cast<std::uint32_t>(unit));
      // When the budget runs out, the documents mapped so far are kept.
      if (spent) break;
    }
  } else {
    // With no level map to translate to, or with the first map itself in use, the ids are taken as
    // they are.
    documents_ = std::move(ids);
  }

  result_.documentLevel = true;
  result_.termNumber = query_->RegisterTerm(this);
}

bool CQueryTopicNode::AppendMapped(std::uint32_t unit) {
  if (!query_->SpendWork(1)) return false;
  const std::uint32_t document = query_->MapUnit(unit).unit;
  // Only the last entry is compared, which removes repeats that follow each other: units mapping
  // to 7, 7 and 8 give 7 and 8.
  if (documents_.empty() || documents_.back() != document) documents_.push_back(document);
  return true;
}

std::unique_ptr<CQueryNode> CQueryTopicNode::Clone() const {
  return std::unique_ptr<CQueryNode>(new CQueryTopicNode(*this));
}

std::uint32_t CQueryTopicNode::CurrentDocument() {
  return next_ < documents_.size() ? documents_[next_] : kNoQueryDocument;
}

void CQueryTopicNode::SkipDocument() {
  if (next_ < documents_.size()) ++next_;
}

const CQueryResult& CQueryTopicNode::NextResult() {
  if (next_ < documents_.size()) {
    // Takes the document that CurrentDocument shows and moves on. The same result_ is reused, so
    // the next call overwrites what the caller holds by reference.
    result_.document = documents_[next_++];
  } else {
    result_.SetExhausted();
  }
  return result_;
}

const unicode::ustring* CQueryTopicNode::NextTermWithId(const std::string&, std::uint32_t& type) {
  if (handedOut_) return nullptr;
  handedOut_ = true;
  if (query_->IsCancelled()) return nullptr;
  type = kTermTopic;
  return &topic_;
}

}  // namespace SearchUtil
