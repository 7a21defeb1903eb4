#include "searchindex/query/query.h"

#include <algorithm>
#include <limits>

#include "core/unicode/case_mapping.h"
#include "searchindex/index_manager.h"
#include "searchindex/meta_index.h"
#include "searchindex/topic_index.h"

namespace SearchUtil {
namespace {

// Space-separated names; runs of spaces give no empty names.
template <typename Names>
void SplitNames(std::u16string_view text, Names& names) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u' ', start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) names.insert(names.end(), unicode::ustring(text.data() + start, static_cast<unicode::ustring::size_type>(end - start)));
    start = end + 1;
  }
}

bool BeginsNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && UStrCompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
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

CQuery::~CQuery() = default;

void CQuery::SetCancelTest(CancelTest test) {
  cancelTest_ = std::move(test);
  cancelled_ = false;
}

bool CQuery::IsCancelled() {
  if (!cancelled_ && cancelTest_) cancelled_ = cancelTest_();
  return cancelled_;
}

void CQuery::SetVersionOneLevel(std::uint16_t level) {
  if (manager_->Version() != 1) return;
  versionOneLevel_ = level;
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
  if (metaIndex_ == nullptr) metaIndex_ = dynamic_cast<CMetaIndex*>(manager_->FindIndex(metaIndexName_.c_str()));
  return metaIndex_;
}

CTopicIndex* CQuery::TopicIndex() {
  if (topicIndex_ == nullptr) topicIndex_ = dynamic_cast<CTopicIndex*>(manager_->FindIndex(topicIndexName_.c_str()));
  return topicIndex_;
}

std::uint32_t CQuery::RegisterTerm(CQueryNode* leaf) {
  const auto [at, added] = termNumbers_.try_emplace(leaf, static_cast<std::uint32_t>(leaves_.size() + 1));
  if (added) leaves_.push_back(leaf);
  return at->second;
}

CQueryNode* CQuery::TermByNumber(std::uint32_t number) const {
  return number == 0 || number > leaves_.size() ? nullptr : leaves_[number - 1];
}

void CQuery::LanguageNumbersFor(const unicode::ustring& tag, std::set<std::uint32_t>& numbers) {
  numbers.clear();
  const CMetaIndex* meta = MetaIndex();
  if (meta == nullptr) return;
  struct Search {
    std::u16string_view tag;
    std::set<std::uint32_t>* numbers;
  } search{tag.view(), &numbers};
  meta->EnumerateLanguages(
      [](std::uint32_t number, const unicode::ustring& text, void* data) {
        auto& s = *static_cast<Search*>(data);
        std::vector<unicode::ustring> tags;
        SplitNames(text.view(), tags);
        if (std::any_of(tags.begin(), tags.end(), [&](const unicode::ustring& t) { return BeginsNoCase(t.view(), s.tag); }))
          s.numbers->insert(number);
        return true;
      },
      &search);
}

void CQuery::FieldSetNumbersFor(const std::vector<unicode::ustring>& names, std::set<std::uint32_t>& numbers) {
  numbers.clear();
  const CMetaIndex* meta = MetaIndex();
  if (meta == nullptr) return;
  struct Search {
    const std::vector<unicode::ustring>* names;
    std::set<std::uint32_t>* numbers;
  } search{&names, &numbers};
  meta->EnumerateFieldSets(
      [](std::uint32_t number, const unicode::ustring& text, void* data) {
        auto& s = *static_cast<Search*>(data);
        std::vector<unicode::ustring> held;
        SplitNames(text.view(), held);
        const bool holdsAll = std::all_of(s.names->begin(), s.names->end(), [&](const unicode::ustring& name) {
          return std::any_of(held.begin(), held.end(),
                             [&](const unicode::ustring& h) { return UStrCompareNoCase(h.view(), name.view()) == 0; });
        });
        if (holdsAll) s.numbers->insert(number);
        return true;
      },
      &search);
}

std::int32_t CQuery::CombineFields(std::int32_t a, std::int32_t b) {
  if (a == b) return a;
  if (a == 0 || b == 0) return 0;
  CMetaIndex* meta = MetaIndex();
  if (meta == nullptr) return 0;
  // Hits carry numbers from the file: one past the table names no set.
  const std::uint32_t count = meta->FieldSetCount();
  if (a < 0 || b < 0 || static_cast<std::uint32_t>(a) >= count || static_cast<std::uint32_t>(b) >= count) return 0;

  std::set<unicode::ustring> first, second;
  SplitNames(meta->GetFieldSetText(static_cast<std::uint32_t>(a)).view(), first);
  SplitNames(meta->GetFieldSetText(static_cast<std::uint32_t>(b)).view(), second);
  std::set<unicode::ustring> shared;
  std::set_intersection(first.begin(), first.end(), second.begin(), second.end(), std::inserter(shared, shared.end()));

  struct Search {
    const std::set<unicode::ustring>* shared;
    std::int64_t found = -1;
  } search{&shared};
  meta->EnumerateFieldSets(
      [](std::uint32_t number, const unicode::ustring& text, void* data) {
        auto& s = *static_cast<Search*>(data);
        std::set<unicode::ustring> names;
        SplitNames(text.view(), names);
        if (names != *s.shared) return true;
        s.found = number;
        return false;
      },
      &search);
  if (search.found > 0) return static_cast<std::int32_t>(search.found);

  unicode::ustring joined;
  for (const unicode::ustring& name : shared) {
    if (!joined.empty()) joined.push_back(u' ');
    joined.append(name);
  }
  ++fieldSetLookups_;
  return meta->FindFieldSet(joined);
}

void CQuery::SetOptions(const CQueryOptions* borrowed) {
  ownedOptions_.reset();
  options_ = borrowed;
  SetDocumentLevel(options_ != nullptr ? options_->documentLevel : unicode::ustring());
}

void CQuery::AdoptOptions(std::unique_ptr<CQueryOptions> owned) {
  ownedOptions_ = std::move(owned);
  options_ = ownedOptions_.get();
  SetDocumentLevel(options_ != nullptr ? options_->documentLevel : unicode::ustring());
}

void CQuery::SizeWorkBudget(std::size_t queryBytes) {
  std::uint64_t units = 1;
  for (std::uint32_t level = 0; level < manager_->LevelCount(); ++level) units += manager_->DocumentCount(level);
  const std::uint64_t bytes = std::min<std::uint64_t>(queryBytes, std::numeric_limits<std::uint64_t>::max() - 1) + 1;
  const std::uint64_t scaled = SaturatingProduct(SaturatingProduct(bytes, units), kWorkPerByteAndUnit);
  workLeft_ = scaled > std::numeric_limits<std::uint64_t>::max() - kBaseWork ? std::numeric_limits<std::uint64_t>::max()
                                                                              : kBaseWork + scaled;
}

bool CQuery::SpendWork(std::uint64_t units) {
  if (units > workLeft_) {
    workLeft_ = 0;
    cancelled_ = true;
    SetError(kBudgetSpentError);
    return false;
  }
  workLeft_ -= units;
  return true;
}

void CQuery::SetError(std::string text) {
  if (error_.empty()) error_ = std::move(text);
}

}  // namespace SearchUtil
