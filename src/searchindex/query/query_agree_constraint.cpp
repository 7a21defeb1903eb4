/*
 * Judges one combination of hits by comparing the terms behind them. Test takes the constraint's
 * positions in order, has TermAt turn each chosen hit into a term number, a kind and a text, and
 * compares neighbours: of three terms a, b and c it checks a with b and b with c. Texts and topics
 * go through shared collators, references through a comparison object that is fetched on first use
 * and then kept. The first pair that breaks a relation ends the test.
 */
#include "searchindex/query/query_agree_constraint.h"

#include <string_view>

#include "core/icu/collation.h"
#include "core/log/log.h"
#include "searchindex/index_manager.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_constraint_attributes.h"
#include "searchindex/query/query_result.h"
#include "searchindex/query/query_term_node.h"
#include "searchindex/query/query_topic_node.h"
#include "searchindex/term_matcher.h"

namespace SearchUtil {
namespace {

bool Contains(std::u16string_view text, std::u16string_view part) { return text.find(part) != text.npos; }
bool BeginsWith(std::u16string_view text, std::u16string_view start) { return text.substr(0, start.size()) == start; }

}  // namespace

CQueryAgreeConstraint::CQueryAgreeConstraint(CQuery* query, const XmlDom::XmlElement& element)
    : CQueryTermConstraint(query, element) {
  // An absent attribute leaves the list empty: Test then checks just that the terms exist and are
  // of one kind, and answers kDoesNotApply if so. An attribute that is present but holds no words
  // means "equal".
  if (auto names = ReadConstraintNames(element, "type")) {
    relations_ = std::move(*names);
    if (relations_.empty()) relations_.emplace_back(u"equal");
  }
}

CQueryAgreeConstraint::Term CQueryAgreeConstraint::TermAt(const std::vector<std::uint32_t>& combination,
                                                          std::int32_t position) const {
  Term term;
  // Text is borrowed from the query's node or from emptyText_, so Test can dereference it even
  // when no term was found.
  term.text = &emptyText_;
  if (const CQueryHit* hit = ChosenHit(combination, position)) {
    term.number = hit->termNumber;
  } else if (const CQueryResult* result = ResultAt(position); result != nullptr && result->documentLevel) {
    term.number = result->termNumber;
  }
  const CQueryNode* leaf = query_->TermByNumber(term.number);
  if (const auto* word = dynamic_cast<const CQueryTermNode*>(leaf)) {
    term.termClass = word->TermType();
    term.text = &word->Text();
  } else if (const auto* topic = dynamic_cast<const CQueryTopicNode*>(leaf)) {
    term.termClass = kTopic;
    term.text = &topic->Text();
  }
  return term;
}

bool CQueryAgreeConstraint::CollationHolds(const unicode::ustring& earlier, const unicode::ustring& later,
                                           const unicode::ustring& relation) {
  const std::u16string_view name = relation.view();
  // A name with both suffixes compares at primary strength, the looser of the two, because
  // "-no-marks" is looked for first.
  const int strength = Contains(name, u"-no-marks")  ? kCollatorPrimary
                       : Contains(name, u"-no-case") ? kCollatorSecondary
                                                     : kCollatorTertiary;
  // The shared collators answer as one made for the pair would.
  const int r = CompareWithCollator(earlier.c_str(), static_cast<int32_t>(earlier.size()), later.c_str(),
                                    static_cast<int32_t>(later.size()), SharedSearchCollator(strength));
  // Longer names come before their own beginnings: with "less" tested first, "less-equal-no-case"
  // would stop there and refuse equal texts. An unknown name holds for no pair, so Test fails on
  // it.
  if (BeginsWith(name, u"equal")) return r == 0;
  if (BeginsWith(name, u"not-equal")) return r != 0;
  if (BeginsWith(name, u"less-equal")) return r <= 0;
  if (BeginsWith(name, u"greater-equal")) return r >= 0;
  if (BeginsWith(name, u"less")) return r < 0;
  if (BeginsWith(name, u"greater")) return r > 0;
  return false;
}

bool CQueryAgreeConstraint::ReferenceHolds(const unicode::ustring& earlier, const unicode::ustring& later,
                                           const unicode::ustring& relation) {
  if (!compareObtained_) {
    // Set before the call, so that a failed attempt is neither repeated nor logged again for later
    // pairs.
    compareObtained_ = true;
    try {
      compare_ = query_->IndexManager()->DataTypeManager().GetCompare(earlier.c_str());
    } catch (long code) {
      // As a failed comparison: it rules nothing out.
      compareFailed_ = true;
      if (LogLevelEnabled(kLogWarning))
        LogMessage(kLogWarning, "SearchUtil", "The data type comparison could not be obtained (0x%08lx).",
                   static_cast<unsigned long>(code) & 0xFFFFFFFFul);
    }
  }
  return compareFailed_ || compare_.CompareEx(earlier.c_str(), later.c_str(), relation.c_str());
}

std::uint32_t CQueryAgreeConstraint::Test(const std::vector<std::uint32_t>& combination) {
  if (positions_.empty()) return kDoesNotApply;
  Term previous = TermAt(combination, positions_.front());
  if (previous.number == 0) return kFails;
  std::uint32_t answer = kDoesNotApply;
  for (std::size_t k = 1; k < positions_.size(); ++k) {
    const Term current = TermAt(combination, positions_[k]);
    if (current.number == 0 || current.termClass != previous.termClass) return kFails;
    for (const unicode::ustring& relation : relations_) {
      bool holds = false;
      if (previous.termClass == kReference) {
        holds = ReferenceHolds(*previous.text, *current.text, relation);
      } else if (previous.termClass == kText || previous.termClass == kTopic) {
        holds = CollationHolds(*previous.text, *current.text, relation);
      } else {
        // Locations and other kinds have no comparison here; a chain of them leaves the answer at
        // kDoesNotApply.
        continue;
      }
      answer = kPasses;
      if (!holds) return kFails;
    }
    previous = current;
  }
  return answer;
}

}  // namespace SearchUtil
