/*
 * Keeps the state that the parts of one search share: the level map that turns index units into
 * documents, the meta and topic index, leaf numbers, options, errors and the work budget. The
 * constructor chooses a level map by index version and sizes a first budget, so a query is usable
 * before its document is read. Indexes and name tables are fetched on first need and kept, and
 * field and language questions are answered from those tables. A spent budget and the caller's
 * cancel test end in the same flag, which IsCancelled reports.
 */
#include "searchindex/query/query.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "core/unicode/case_mapping.h"
#include "core/unicode/split_string.h"
#include "searchindex/index_manager.h"
#include "searchindex/meta_index.h"
#include "searchindex/query/query_constraint.h"
#include "searchindex/query/query_node.h"
#include "searchindex/topic_index.h"

namespace SearchUtil {
namespace {

// Enumeration callback: the entry's names, sorted and without repeats, as
// the next row of the table.
bool AddNames(std::uint32_t, const unicode::ustring& text, void* table) {
  std::vector<unicode::ustring> names;
  SplitString(text, " ", names);
  // CombineFields intersects rows and compares them whole, which needs one order and no repeats:
  // "b a" and "a b a" both become {a, b}.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  // A row's position serves as the entry's number, so a row is added even for an entry without
  // names.
  static_cast<std::vector<std::vector<unicode::ustring>>*>(table)->push_back(std::move(names));
  return true;
}

// The size test keeps a text shorter than the prefix from matching. An empty prefix matches every
// text.
bool BeginsNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && UStrCompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
  // Dividing tests for overflow without causing it, and a zero `a` is kept out of the division.
  // For a = 2^33 and b = 2^31 the quotient is 2^31 - 1, so the result is the maximum.
  if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::numeric_limits<std::uint64_t>::max();
  return a * b;
}

}  // namespace

CQuery::CQuery(CIndexManager* manager) : manager_(manager) {
  if (manager_->Version() == 1) {
    versionOneLevelMap_ = manager_->NewLevelMapSequence(0, 0);
  } else {
    documentLevelMap_ = manager_->FirstLevelMap();
  }
  SizeWorkBudget(0);
}

// Defined here, where the node and constraint types are complete, as their owning pointers need
// for deletion.
CQuery::~CQuery() = default;

void CQuery::SetCancelTest(CancelTest test) {
  cancelTest_ = std::move(test);
  // This also lifts the cancel of a spent budget, but the budget stays at 0, so the next SpendWork
  // of more than 0 units cancels again.
  cancelled_ = false;
}

bool CQuery::IsCancelled() {
  if (!cancelled_ && cancelTest_) cancelled_ = cancelTest_();
  return cancelled_;
}

void CQuery::SetVersionOneLevel(std::uint16_t level) {
  if (manager_->Version() != 1) return;
  versionOneLevel_ = level;
  // Frees the previous map: a pointer got from CurrentLevelMap before this call must not be used
  // after it.
  versionOneLevelMap_ = manager_->NewLevelMapSequence(0, level);
}

void CQuery::SetDocumentLevel(const unicode::ustring& name) {
  if (manager_->Version() == 1) return;
  const ILevelMap* named = name.empty() ? nullptr : manager_->FindLevelMap(name);
  documentLevelMap_ = named != nullptr ? named : manager_->FirstLevelMap();
}

const ILevelMap* CQuery::CurrentLevelMap() const {
  return manager_->Version() == 1 ? versionOneLevelMap_.get() : documentLevelMap_;
}

ILevelMap::Mapped CQuery::MapUnit(std::uint32_t n) const {
  const ILevelMap* map = CurrentLevelMap();
  return map != nullptr ? map->MapUnit(n) : ILevelMap::Mapped{n, 0};
}

CMetaIndex* CQuery::MetaIndex() {
  // An index of that name but of another type gives null here too, and so counts as absent.
  if (metaIndex_ == nullptr) metaIndex_ = dynamic_cast<CMetaIndex*>(manager_->FindIndex(metaIndexName_.c_str()));
  return metaIndex_;
}

CTopicIndex* CQuery::TopicIndex() {
  if (topicIndex_ == nullptr) topicIndex_ = dynamic_cast<CTopicIndex*>(manager_->FindIndex(topicIndexName_.c_str()));
  return topicIndex_;
}

std::uint32_t CQuery::RegisterTerm(CQueryNode* leaf) {
  // The number is one more than the leaf's position in leaves_, which leaves 0 free to mean no
  // leaf.
  const auto [at, added] = termNumbers_.try_emplace(leaf, static_cast<std::uint32_t>(leaves_.size() + 1));
  if (added) leaves_.push_back(leaf);
  return at->second;
}

CQueryNode* CQuery::TermByNumber(std::uint32_t number) const {
  return number == 0 || number > leaves_.size() ? nullptr : leaves_[number - 1];
}

const CQuery::NameTable* CQuery::LanguageTable() {
  if (languageTable_ == nullptr) {
    const CMetaIndex* meta = MetaIndex();
    // No table is kept in this case, so a later call tries again; an empty table, once made, is
    // kept.
    if (meta == nullptr) return nullptr;
    languageTable_ = std::make_unique<NameTable>();
    meta->EnumerateLanguages(&AddNames, languageTable_.get());
  }
  return languageTable_.get();
}

const CQuery::NameTable* CQuery::FieldSetTable() {
  if (fieldSetTable_ == nullptr) {
    const CMetaIndex* meta = MetaIndex();
    if (meta == nullptr) return nullptr;
    fieldSetTable_ = std::make_unique<NameTable>();
    meta->EnumerateFieldSets(&AddNames, fieldSetTable_.get());
  }
  return fieldSetTable_.get();
}

void CQuery::LanguageNumbersFor(const unicode::ustring& tag, std::set<std::uint32_t>& numbers) {
  numbers.clear();
  const NameTable* table = LanguageTable();
  for (std::uint32_t number = 0; table != nullptr && number < table->size(); ++number) {
    const auto& tags = (*table)[number];
    // A plain prefix test: "en" matches "en-US" and also "eng". An empty tag matches each entry
    // that has a tag.
    if (std::any_of(tags.begin(), tags.end(), [&](const unicode::ustring& t) { return BeginsNoCase(t.view(), tag.view()); }))
      numbers.insert(number);
  }
}

void CQuery::FieldSetNumbersFor(const std::vector<unicode::ustring>& names, std::set<std::uint32_t>& numbers) {
  numbers.clear();
  const NameTable* table = FieldSetTable();
  for (std::uint32_t number = 0; table != nullptr && number < table->size(); ++number) {
    const auto& held = (*table)[number];
    // With no names asked for, every entry qualifies. The rows are sorted with case counting, so
    // this comparison, which ignores case, searches them linearly.
    const bool holdsAll = std::all_of(names.begin(), names.end(), [&](const unicode::ustring& name) {
      return std::any_of(held.begin(), held.end(),
                         [&](const unicode::ustring& h) { return UStrCompareNoCase(h.view(), name.view()) == 0; });
    });
    if (holdsAll) numbers.insert(number);
  }
}

std::int32_t CQuery::CombineFields(std::int32_t a, std::int32_t b) {
  // Comes before the table is needed, so equal numbers are returned even without a meta index or
  // when past the table.
  if (a == b) return a;
  if (a == 0 || b == 0) return 0;
  CMetaIndex* meta = MetaIndex();
  const NameTable* table = FieldSetTable();
  if (meta == nullptr || table == nullptr) return 0;
  // Hits carry numbers from the file: one past the table names no set.
  if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= table->size() || static_cast<std::size_t>(b) >= table->size())
    return 0;

  const auto& first = (*table)[static_cast<std::size_t>(a)];
  const auto& second = (*table)[static_cast<std::size_t>(b)];
  std::vector<unicode::ustring> shared;
  // For rows {heading, title} and {title, toc} this leaves {title}, sorted like the rows and so
  // comparable with them.
  std::set_intersection(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(shared));
  // The first entry of exactly those names; entry 0 counts as none.
  const auto found = std::find(table->begin(), table->end(), shared);
  if (found != table->end() && found != table->begin()) return static_cast<std::int32_t>(found - table->begin());

  unicode::ustring joined;
  for (const unicode::ustring& name : shared) {
    if (!joined.empty()) joined.push_back(u' ');
    joined.append(name);
  }
  // Reached when no row matches, or when the first match is entry 0; the names are then joined in
  // sorted order with single spaces.
  ++fieldSetLookups_;
  return meta->FindFieldSet(joined);
}

void CQuery::SetOptions(const CQueryOptions* borrowed) {
  // Frees options adopted earlier, so `borrowed` must not point to them.
  ownedOptions_.reset();
  options_ = borrowed;
  SetDocumentLevel(options_ != nullptr ? options_->documentLevel : unicode::ustring());
}

void CQuery::AdoptOptions(std::unique_ptr<CQueryOptions> owned) {
  ownedOptions_ = std::move(owned);
  options_ = ownedOptions_.get();
  // Replaces a level set before: options without a level name, or no options, lead back to the
  // first level map.
  SetDocumentLevel(options_ != nullptr ? options_->documentLevel : unicode::ustring());
}

void CQuery::SetConstraint(std::unique_ptr<CQueryConstraint> constraint) { constraint_ = std::move(constraint); }

void CQuery::SetRoot(std::unique_ptr<CQueryNode> root) { root_ = std::move(root); }

void CQuery::SizeWorkBudget(std::size_t queryBytes) {
  std::uint64_t units = 1;
  for (std::uint32_t level = 0; level < manager_->LevelCount(); ++level) units += manager_->DocumentCount(level);
  // Both factors are at least 1, and the cap keeps the + 1 from wrapping. For 99 bytes and 999
  // counted units, 100 * 1000 * 16 + 4194304 gives a budget of 5794304.
  const std::uint64_t bytes = std::min<std::uint64_t>(queryBytes, std::numeric_limits<std::uint64_t>::max() - 1) + 1;
  const std::uint64_t scaled = SaturatingProduct(SaturatingProduct(bytes, units), kWorkPerByteAndUnit);
  workLeft_ = scaled > std::numeric_limits<std::uint64_t>::max() - kBaseWork ? std::numeric_limits<std::uint64_t>::max()
                                                                              : kBaseWork + scaled;
}

bool CQuery::SpendWork(std::uint64_t units) {
  if (units > workLeft_) {
    // Dropping the rest makes smaller requests fail as well: with 10 left, asking for 11 fails,
    // and so does asking for 5 afterwards. Asking for exactly what is left succeeds.
    workLeft_ = 0;
    cancelled_ = true;
    SetError(kBudgetSpentError);
    return false;
  }
  workLeft_ -= units;
  return true;
}

void CQuery::SetError(std::string text) {
  // After a parse error, a spent budget still cancels the query but leaves the parse error's text
  // in place.
  if (error_.empty()) error_ = std::move(text);
}

}  // namespace SearchUtil
