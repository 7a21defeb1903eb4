/*
 * Turns one term's posting list into query results, one for each run of index documents that map
 * to the same query document. The constructor places the cursor's first document through the
 * query's level map; after that NextResult and SkipDocument move forward through StepDocument,
 * which keeps documentIndex_, currentDocument_ and currentOffset_ in step with the cursor. Both
 * pay from the query's work budget, and a refused payment ends the node just as the end of the
 * list does. The idf is worked out once at construction and feeds both the score and the weight.
 */
#include "searchindex/query/query_term_node.h"

#include <cmath>

#include "searchindex/index_manager.h"
#include "searchindex/meta_index.h"
#include "searchindex/posting_list.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_constraint.h"

namespace SearchUtil {
namespace {

constexpr std::uint32_t kLanguageFeature = 0x2;

bool CarriesNorms(CQuery& query) {
  const CMetaIndex* meta = query.MetaIndex();
  return meta != nullptr && (meta->GetFlags() & CMetaIndex::kHasNorms) != 0;
}

}  // namespace

CQueryTermNode::CQueryTermNode(CQuery* query, const unicode::ustring& text, std::uint32_t termType,
                               CPostingList* cursor, const char16_t* language)
    : CQueryNode(query), text_(text), termType_(termType), cursor_(cursor) {
  termNumber_ = query_->RegisterTerm(this);
  if (cursor_ == nullptr) return;

  MapCurrent();
  // An empty list has no first document, whatever its reader stands on.
  if (cursor_->DocumentCount() == 0) currentDocument_ = kNoQueryDocument;

  // Without a level map idf_ stays 0, so the weight is 0 and a scored result comes out as exactly
  // 1. With 1000 documents on the level and 10 holding the term, idf_ is ln(1000 / 10 + 1), about
  // 4.6.
  if (query_->CurrentLevelMap() != nullptr) {
    const std::uint16_t level = query_->VersionOneLevel();
    const std::uint32_t documents = query_->IndexManager()->DocumentCount(level);
    const std::uint32_t withTerm = cursor_->LevelDocumentCount(level);
    // A count of 0 comes from the file: the term then tells nothing.
    if (withTerm != 0)
      idf_ = static_cast<float>(std::log(static_cast<double>(documents) / static_cast<double>(withTerm) + 1.0));
  }

  // Filtering needs a list that records languages and a language to ask for. If languages_ then
  // stays empty, NextResult drops every hit.
  if ((cursor_->Features() & kLanguageFeature) != 0 && language != nullptr && language[0] != 0) {
    allLanguages_ = false;
    query_->LanguageNumbersFor(unicode::ustring(language), languages_);
  }
}

CQueryTermNode::CQueryTermNode(const CQueryTermNode& other)
    : CQueryNode(other),
      idf_(other.idf_),
      text_(other.text_),
      termType_(other.termType_),
      cursor_(nullptr),
      currentDocument_(other.currentDocument_),
      currentOffset_(other.currentOffset_),
      allLanguages_(other.allLanguages_),
      languages_(other.languages_),
      documentIndex_(other.documentIndex_),
      handedOut_(other.handedOut_),
      termNumber_(other.termNumber_) {
  // Stepping moves a reader in place, so a clone needs its own: with a shared one, each node would
  // move the other's position. The term number is copied, not registered again.
  if (other.cursor_ != nullptr) {
    ownCursor_ = std::make_unique<CPostingList>(*other.cursor_);
    cursor_ = ownCursor_.get();
  }
}

CQueryTermNode::~CQueryTermNode() = default;

std::unique_ptr<CQueryNode> CQueryTermNode::Clone() const {
  return std::unique_ptr<CQueryNode>(new CQueryTermNode(*this));
}

void CQueryTermNode::MapCurrent() {
  const ILevelMap::Mapped mapped = query_->MapUnit(cursor_->CurrentDocument());
  currentDocument_ = mapped.unit;
  currentOffset_ = mapped.offset;
}

bool CQueryTermNode::StepDocument() {
  cursor_->NextDocument();
  ++documentIndex_;
  if (documentIndex_ >= cursor_->DocumentCount()) {
    // cursor_ is kept here, so the result being built can still be returned; the next NextResult
    // or SkipDocument call then calls End.
    currentDocument_ = kNoQueryDocument;
    return false;
  }
  MapCurrent();
  return true;
}

void CQueryTermNode::End() {
  result_.SetExhausted();
  cursor_ = nullptr;
  ownCursor_.reset();
  currentDocument_ = kNoQueryDocument;
}

const CQueryResult& CQueryTermNode::NextResult() {
  if (cursor_ == nullptr) return result_;
  if (documentIndex_ >= cursor_->DocumentCount()) {
    End();
    return result_;
  }
  result_.document = currentDocument_;
  result_.documentLevel = false;
  result_.score = 0;
  result_.hits.clear();

  const bool norms = CarriesNorms(*query_);
  CIndexManager* manager = query_->IndexManager();
  // 64 bits wide, because 32-bit hit counts of several index documents are added up.
  std::uint64_t tf = 0;
  // Joins neighbouring index documents of one query document. If two of them map to document 2
  // with offsets 0 and 100, a hit at position 7 in each comes out at 7 and at 107.
  while (currentDocument_ == result_.document) {
    const std::uint32_t hitCount = cursor_->HitCount();
    // Paid before the hits are read: 1 for the document and 1 for each hit, added in 64 bits so
    // that the sum can't wrap. On refusal the result is marked exhausted, not returned as a
    // partial one.
    if (!query_->SpendWork(std::uint64_t{1} + hitCount)) {
      End();
      return result_;
    }
    if (norms) tf += hitCount;
    for (std::uint32_t i = 0; i < hitCount; ++i) {
      CQueryHit hit;
      std::uint32_t language = 0;
      std::uint32_t nameId = 0;
      cursor_->ReadHit(i, &hit.position, &hit.length, allLanguages_ ? nullptr : &language, &hit.field, &nameId,
                       &hit.subPosition, &hit.subLength);
      hit.position += currentOffset_;
      hit.termNumber = termNumber_;
      if (!manager->IsNameIdSelected(nameId)) continue;
      if (!allLanguages_ && languages_.count(language) == 0) continue;
      result_.hits.push_back(hit);
    }
    if (!StepDocument()) break;
  }

  // A single hit scores 1, since ln 1 is 0; 8 hits with an idf of 4.6 score about 10.6. A document
  // whose hits were all filtered out is still returned, with score 0 and no hits.
  if (!result_.hits.empty() && norms) {
    const float lnTf = std::log(static_cast<float>(tf));
    result_.score = static_cast<float>(static_cast<double>(lnTf) * static_cast<double>(idf_) + 1.0);
  }
  return result_;
}

void CQueryTermNode::SkipDocument() {
  if (cursor_ == nullptr) return;
  if (documentIndex_ >= cursor_->DocumentCount() || !query_->SpendWork(1)) {
    End();
    return;
  }
  if (!StepDocument()) End();
}

float CQueryTermNode::Weight() {
  // 0 doubles as "not worked out yet"; an idf of 0 just gives 0 again.
  if (weight_ == 0) weight_ = idf_ * idf_;
  return weight_;
}

std::uint32_t CQueryTermNode::Estimate() { return cursor_ != nullptr ? cursor_->DocumentCount() : 0; }

const unicode::ustring* CQueryTermNode::NextTermWithId(const std::string& id, std::uint32_t& type) {
  if (handedOut_) return nullptr;
  // Set before the checks below, so a call that returns null because of them also uses up the one
  // turn.
  handedOut_ = true;
  // Nothing more is listed once the search is cancelled.
  if (query_->IsCancelled()) return nullptr;
  if (CQueryConstraint* constraint = query_->Constraint()) {
    const std::string& termId = id_.empty() ? id : id_;
    bool passed = false;
    // The search for a passing hit uses up results: documents read here are not returned again by
    // NextResult. It ends at the latest when stepping past the list sets currentDocument_ to
    // kNoQueryDocument.
    while (!passed && currentDocument_ != kNoQueryDocument) {
      const CQueryResult& result = NextResult();
      if (query_->IsCancelled()) return nullptr;
      for (std::uint32_t i = 0; i < result.hits.size() && !passed; ++i) {
        const std::uint32_t answer = constraint->TestHit(termId, result, i);
        passed = answer == CQueryConstraint::kPasses || answer == CQueryConstraint::kDoesNotApply;
      }
    }
    if (!passed) return nullptr;
  }
  type = termType_;
  return &text_;
}

}  // namespace SearchUtil
