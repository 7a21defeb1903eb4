/*
 * Answers questions about the references of a resource by passing them to the topic index or to
 * the first navigation index that lists the data type. Lookups by position go through
 * FindReferences and lookups by text through ResolveReference; TestReference and GetNewReference
 * build on these. Syntax and span are cached per data type without locking. The indexes are
 * borrowed and must outlive this object, and they need to be added before the first question about
 * their types.
 */
#include "resource/stock/stock_data_types.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "library/common_components.h"
#include "resource/names/data_type_names.h"
#include "resource/stock/numeric_data_type.h"
#include "resource/stock/reference_handlers.h"
#include "resource/stock/stock_data_types_cache.h"
#include "resource/stock/stored_keys.h"
#include "searchindex/data_type_links.h"
#include "searchindex/topic_index.h"

namespace ResUtil {

using SearchUtil::CArticleOffsetRange;
using SearchUtil::CNavigationIndex;

namespace {

constexpr std::uint32_t kContainmentFlags = dtCompareRightInLeft | dtCompareLeftInRight;

bool IsTopicReference(const unicode::ustring& text) { return IsTopicOrTextReference(text); }
// "topic", "text" and the four prefixes.
bool IsTopicName(const unicode::ustring& name) { return IsTopicOrTextName(name); }

std::u16string Key(const unicode::ustring& text) { return std::u16string(text.view()); }

bool IsHierarchicalSyntax(int syntax) {
  return syntax == kSyntaxNumericHierarchy || syntax == kSyntaxAlphanumericHierarchy;
}

// The name before the first "." and the value after it (empty without one).
void Split(const unicode::ustring& text, unicode::ustring& name, unicode::ustring& value) {
  value.clear();
  SplitReference(text.c_str(), name, &value);
}

constexpr int kTopicPresentAbove = 74;

// Only the named confidences count: 100 gives 4, 80 and 60 give 2, 40 gives 1, and a value in
// between, such as 70, gives 0. Topics are graded by thresholds in TestReference instead.
int TestResult(int confidence) {
  switch (confidence) {
    case kConfidenceExact:
      return 4;
    case kConfidenceApproximate:
    case kConfidenceNeighbour:
      return 2;
    case kConfidenceHandlerRange:
      return 1;
    default:
      return 0;
  }
}

const std::vector<unicode::ustring>& PageDataTypes() {
  static const std::vector<unicode::ustring> names{u"page", u"vnp", u"volpg", u"vp"};
  return names;
}

}  // namespace

CStockDataTypes::CStockDataTypes() : CStockDataTypes(&GetDataTypeManager) {}

CStockDataTypes::CStockDataTypes(ManagerSource managerSource)
    : cache_(std::make_unique<Cache>()), managerSource_(std::move(managerSource)) {}

CStockDataTypes::~CStockDataTypes() = default;

IQelDataTypeManager* CStockDataTypes::Manager() const { return managerSource_ ? managerSource_() : nullptr; }

// The order of adding matters: when two indexes list the same data type, IndexOf gives the one
// added first. Null is ignored.
void CStockDataTypes::AddNavigationIndex(CNavigationIndex* index) {
  if (index != nullptr) navigationIndexes_.push_back(index);
}

// An article map has to be set after this call, since a call that is let through drops the map
// together with the topic index names read so far.
void CStockDataTypes::SetTopicIndex(SearchUtil::CTopicIndex* index, const XmlDom::XmlDocument* metadata) {
  if (topicIndex_ != nullptr) return;
  topicIndex_ = index;
  articleMap_ = nullptr;
  cache_->topicIndexNamesByLanguage.clear();
  if (metadata != nullptr) ReadTopicIndexNames(*metadata);
}

void CStockDataTypes::SetPreferredTextCallback(PreferredTextCallback callback, void* userData) {
  cache_->preferredText = callback;
  cache_->userData = userData;
}

CNavigationIndex* CStockDataTypes::IndexOf(const unicode::ustring& name) const {
  if (name.empty()) return nullptr;
  for (CNavigationIndex* index : navigationIndexes_)
    if (index->HasDataType(name)) return index;
  return nullptr;
}

std::uint32_t CStockDataTypes::GetDataTypes(std::vector<unicode::ustring>& names) {
  names.clear();
  std::vector<unicode::ustring> listed;
  for (CNavigationIndex* index : navigationIndexes_) {
    index->GetDataTypes(listed);
    names.insert(names.end(), listed.begin(), listed.end());
  }
  if (topicIndex_ != nullptr)
    for (const unicode::ustring& language : topicIndex_->ListNames()) names.push_back(MakeTopicName(language.c_str()));
  return static_cast<std::uint32_t>(names.size());
}

bool CStockDataTypes::HasDataType(const unicode::ustring& name) {
  if (name.empty()) return false;
  if (IsTopicName(name)) return HasTopicDataType(name);
  return IndexOf(name) != nullptr;
}

// Plain is remembered too when no index lists the name or no manager is at hand, so an index or
// manager that comes later does not change the answer.
int CStockDataTypes::GetSyntax(const unicode::ustring& name) {
  const std::u16string key = Key(name);
  if (const auto found = cache_->syntaxByDataType.find(key); found != cache_->syntaxByDataType.end())
    return found->second;
  // Stored first: a type whose definition cannot be read stays plain.
  int& syntax = cache_->syntaxByDataType[key];
  syntax = kSyntaxPlain;
  if (IndexOf(name) == nullptr) return syntax;
  IQelDataTypeManager* manager = Manager();
  if (manager == nullptr) return syntax;
  int read = kSyntaxPlain;
  SearchUtil::DataTypeDefinitionHolds(*manager, name.c_str(), [&](const XmlDom::XmlElement& root) {
    const XmlDom::XmlNode type = root.SelectSingleNode("syntax/@type");
    if (type.IsNull()) return false;
    const XmlDom::XmlString text = type.GetText();
    if (text == "numeric-hierarchy") read = kSyntaxNumericHierarchy;
    else if (text == "alphanumeric-hierarchy") read = kSyntaxAlphanumericHierarchy;
    else if (text == "exact") read = kSyntaxExact;
    return true;
  });
  // The map may have grown meanwhile: store by key again.
  cache_->syntaxByDataType[key] = read;
  return read;
}

bool CStockDataTypes::IsHierarchical(const unicode::ustring& reference) {
  if (IsTopicReference(reference) || navigationIndexes_.empty()) return false;
  unicode::ustring name, value;
  Split(reference, name, value);
  return IsHierarchicalSyntax(GetSyntax(name));
}

// A name that no index lists is not cached and can still be found later. The returned pointer
// stays good while other types are added, because an unordered_map does not move its elements when
// it grows.
const CStockDataTypes::Span* CStockDataTypes::SpanOf(const unicode::ustring& name) {
  const std::u16string key = Key(name);
  if (const auto found = cache_->spanByDataType.find(key); found != cache_->spanByDataType.end())
    return &found->second;
  CNavigationIndex* index = IndexOf(name);
  if (index == nullptr) return nullptr;
  Span span;
  std::tie(span.first, span.last) = index->GetRangeExtent(name);
  span.end = index->GetRangeTreeEnd(name);
  return &cache_->spanByDataType.emplace(key, span).first->second;
}

bool CStockDataTypes::GetDataTypeSpan(const unicode::ustring& name, CArticleOffsetRange& first,
                                      CArticleOffsetRange& last) {
  if (name.empty() || IsTopicName(name)) return false;
  const Span* span = SpanOf(name);
  if (span == nullptr || !span->HasEntries()) return false;
  first = span->first.GetKey();
  last = span->last.GetKey();
  return true;
}

// Each text is compared only with the last one kept, so related references have to follow each
// other in `found`, which must not be empty. With x.1, x.1.2 and x.3, the second lies inside the
// first and replaces it, and the unrelated third is added, which leaves x.1.2 and x.3. Without a
// comparer all texts are kept.
void CStockDataTypes::KeepMostSpecific(const std::vector<unicode::ustring>& found,
                                       std::vector<unicode::ustring>& texts) const {
  auto* compare = InterfaceCast<IQelDataTypeCompare>(Manager());
  if (compare == nullptr) {
    texts = found;
    return;
  }
  texts.push_back(found.front());
  for (std::size_t i = 1; i < found.size(); ++i) {
    std::uint32_t flags = 0;
    // A failed comparison counts as unrelated, so both texts stay.
    if (compare->Compare(texts.back().c_str(), found[i].c_str(), kContainmentFlags, &flags) < 0) flags = 0;
    if (flags & dtCompareRightInLeft) texts.back() = found[i];
    else if (!(flags & dtCompareLeftInRight)) texts.push_back(found[i]);
  }
}

// Joins the first and the last text, whatever lies between: x.1.2, x.1.3 and x.1.5 become
// x.1.2-1.5. `found` must not be empty; FindReferences comes here only with two or more. If either
// end does not parse, the texts are passed on unchanged.
void CStockDataTypes::RangeForm(const std::vector<unicode::ustring>& found, int syntax,
                                std::vector<unicode::ustring>& texts) const {
  const bool alphanumeric = syntax == kSyntaxAlphanumericHierarchy;
  CNumericDataType first(alphanumeric), last(alphanumeric);
  first.Parse(found.front().c_str());
  const unicode::ustring& lastText = found.back();
  // The last text may be a range itself: of x.1.4-1.6 only the 1.6 after the first dash is the
  // end. It carries no name, so it takes that of the first text.
  if (const std::u16string_view view = lastText.view(); view.find(u'-') != std::u16string_view::npos) {
    const std::u16string levels(view.substr(view.find(u'-') + 1));
    last.SetName(first.GetName());
    last.ParseLevels(levels.c_str());
  } else {
    last.Parse(lastText.c_str());
  }
  if (!first.IsValid() || !last.IsValid()) {
    texts = found;
    return;
  }
  const std::uint32_t shorter = std::min(first.GetLevelCount(), last.GetLevelCount());
  // One end lies under the other, as with x.1 and x.1.2, where the one shared level matches. The
  // deeper text then stands alone instead of a range.
  if (first.GetLevelCount() != last.GetLevelCount() && first.PrefixEquals(last, shorter)) {
    texts.push_back(first.GetLevelCount() > last.GetLevelCount() ? found.front() : lastText);
    return;
  }
  unicode::ustring text = first.Render();
  text.push_back(u'-');
  text.append(last.RenderLevels());
  texts.push_back(std::move(text));
}

// The number returned is not always the size of `texts`: without `rangeForm` it counts everything
// the index found, even the texts that KeepMostSpecific then drops.
std::uint32_t CStockDataTypes::FindReferences(const CArticleOffsetRange& range, const unicode::ustring& name,
                                              bool rangeForm, std::vector<unicode::ustring>* texts) {
  if (texts != nullptr) texts->clear();
  if (name.empty()) return 0;
  if (IsTopicName(name)) return FindTopics(range, name, texts);
  CNavigationIndex* index = IndexOf(name);
  if (index == nullptr) return 0;

  std::vector<std::u16string> references;
  index->GetReferencesInRange(name, range, references);
  const auto count = static_cast<std::uint32_t>(references.size());
  if (texts == nullptr) return count;
  std::vector<unicode::ustring> found;
  found.reserve(references.size());
  for (const std::u16string& reference : references) found.emplace_back(reference.data(), reference.size());

  // A single reference has nothing to be merged with, so its syntax is not looked up.
  const int syntax = count > 1 ? GetSyntax(name) : kSyntaxPlain;
  if (!IsHierarchicalSyntax(syntax)) {
    *texts = std::move(found);
    return count;
  }
  if (!rangeForm) {
    KeepMostSpecific(found, *texts);
    return count;
  }
  RangeForm(found, syntax, *texts);
  return static_cast<std::uint32_t>(texts->size());
}

std::uint32_t CStockDataTypes::FindAllReferences(const CArticleOffsetRange& range,
                                                 std::vector<unicode::ustring>& names) {
  names.clear();
  std::vector<unicode::ustring> listed;
  for (CNavigationIndex* index : navigationIndexes_) {
    index->GetDataTypes(listed);
    for (const unicode::ustring& name : listed)
      if (FindReferences(range, name, false, nullptr) > 0) names.push_back(name);
  }
  if (topicIndex_ != nullptr) {
    for (const unicode::ustring& language : topicIndex_->ListNames()) {
      unicode::ustring name = MakeTopicName(language.c_str());
      if (FindTopics(range, name, nullptr) > 0) names.push_back(std::move(name));
    }
  }
  return static_cast<std::uint32_t>(names.size());
}

// `text` is written only when the answer is true. An empty active list ends the search even with
// kPreferPages, although the page types are not taken from that list.
bool CStockDataTypes::FindActiveReference(const CArticleOffsetRange& range, const XmlDom::XmlElement* metadata,
                                          unicode::ustring& text, std::uint32_t flags) {
  if (navigationIndexes_.empty()) return false;
  // The list is read at most once. A null pointer leaves the flag unset, so a later call with
  // metadata can still load the list, but a null element settles it as empty.
  if (!cache_->activeTypesLoaded && metadata != nullptr) {
    cache_->activeTypesLoaded = true;
    if (!metadata->IsNull()) {
      const XmlDom::XmlNodeList names = metadata->SelectNodes("active-data-types/active-data-type/@name");
      for (unsigned i = 0; i < names.GetLength(); ++i) {
        const XmlDom::XmlString name = names.GetItem(i).GetText();
        if (!name.IsNull()) cache_->activeDataTypes.push_back(UTF8ToUString(name.chars(), std::strlen(name.chars())));
      }
    }
  }
  if (cache_->activeDataTypes.empty()) return false;

  const bool preferPages = (flags & kPreferPages) != 0;
  std::vector<unicode::ustring> found;
  if (preferPages) {
    for (const unicode::ustring& page : PageDataTypes()) {
      if (FindReferences(range, page, true, &found) > 0 && !found.empty()) {
        text = found.front();
        return true;
      }
    }
  }
  for (const unicode::ustring& name : cache_->activeDataTypes) {
    if (IsTopicOrTextReference(name)) continue;
    if (preferPages && name.view().starts_with(u"biblio.")) continue;
    if (FindReferences(range, name, preferPages, &found) > 0 && !found.empty()) {
      text = found.front();
      return true;
    }
  }
  return false;
}

// Tries the strictest way first and goes looser only while nothing is found and the minimum allows
// it: a listed value or prefix span gives 100, an approximate key 80, and last comes the resolver
// for the type. A minimum of 70 ends after the approximate step, since 70 is below 80 but above
// 60.
int CStockDataTypes::ResolveReference(const CResolveQuery& query, std::vector<CResolvedReference>* entries) {
  if (query.text.empty()) return kConfidenceNone;
  if (IsTopicReference(query.text)) return ResolveTopic(query, entries);
  if (navigationIndexes_.empty()) return kConfidenceNone;
  unicode::ustring name, value;
  Split(query.text, name, value);
  CNavigationIndex* index = IndexOf(name);
  if (index == nullptr) return kConfidenceNone;

  CResolvedReference entry{query.text, {}};
  int confidence = kConfidenceNone;
  // A bare type name stands for the whole type, from the start of its first entry to the end of
  // its last.
  if (value.empty()) {
    const Span* span = SpanOf(name);
    if (span != nullptr && span->HasEntries()) {
      const CArticleOffsetRange& first = span->first.GetKey();
      const CArticleOffsetRange& last = span->last.GetKey();
      entry.ranges.emplace_back(first.StartArticle(), first.StartOffset(), last.EndArticle(), last.EndOffset());
      confidence = kConfidenceExact;
    }
  } else {
    std::vector<CNavigationIndex::ReferencePosition> exact;
    index->FindReference(query.text.view(), exact);
    for (const auto& position : exact)
      entry.ranges.insert(entry.ranges.end(), position.GetValue().begin(), position.GetValue().end());
    // The span of values that begin with the text also counts as 100, so that confidence does not
    // prove that the value itself is listed.
    if (entry.ranges.empty() && (query.mode & CResolveQuery::kModePrefixSpan) && IsHierarchical(query.text)) {
      CArticleOffsetRange span;
      if (index->FindKeyPrefixSpan(query.text.view(), span)) entry.ranges.push_back(span);
    }
    if (!entry.ranges.empty()) confidence = kConfidenceExact;
  }

  if (confidence == kConfidenceNone && query.minimumConfidence <= kConfidenceApproximate) {
    // Leaving here skips the neighbour step as well. No query reaches that step without passing
    // this test, as a minimum of 60 or less is also 80 or less.
    if (GetSyntax(name) == kSyntaxExact) return kConfidenceNone;
    std::vector<CNavigationIndex::ApproximateKey> matches;
    index->FindApproximateKeys(query.text.view(), matches, 1);
    if (!matches.empty() && !matches.front().ranges.empty()) {
      entry.text = unicode::ustring(matches.front().value.data(),
                                    static_cast<unicode::ustring::size_type>(matches.front().value.size()));
      entry.ranges = matches.front().ranges;
      confidence = kConfidenceApproximate;
    }
  }

  if (confidence == kConfidenceNone && query.minimumConfidence <= kConfidenceNeighbour) {
    const ReferenceResolver resolve = FindReferenceResolver(name);
    confidence = resolve(*index, SearchUtil::CTerm(query.text.view()), entry.ranges);
    // Ranges that the resolver fills in without giving a confidence are graded 40.
    if (confidence == kConfidenceNone && !entry.ranges.empty()) confidence = kConfidenceHandlerRange;
  }

  // A confidence above 0 can come back with nothing appended when there are no ranges, so callers
  // must test `entries` as well as the answer.
  if (confidence > kConfidenceNone && !entry.ranges.empty() && entries != nullptr) entries->push_back(std::move(entry));
  return confidence;
}

int CStockDataTypes::ResolveReferenceText(const unicode::ustring& text, std::int32_t minimumConfidence,
                                          std::vector<CResolvedReference>* entries) {
  CResolveQuery query;
  query.text = text;
  query.minimumConfidence = minimumConfidence;
  return ResolveReference(query, entries);
}

int CStockDataTypes::TestReference(const unicode::ustring& text) {
  if (text.empty()) return 0;
  const int confidence = ResolveReferenceText(text, 0, nullptr);
  if (!IsTopicReference(text)) return TestResult(confidence);
  // Topics are found by looser matches: anything above 74 is present.
  if (confidence > kTopicPresentAbove) return 4;
  return confidence >= kConfidenceNeighbour ? 2 : 0;
}

// Steps the reference by its numbers and, if the index does not list the result, looks for the
// nearest listed key that fits. An alias is carried over to its listed type first where that is
// possible.
unicode::ustring CStockDataTypes::GetNewReference(const unicode::ustring& reference, int operation) {
  if (IsTopicReference(reference) || navigationIndexes_.empty()) return {};
  unicode::ustring name, value;
  Split(reference, name, value);
  const int syntax = GetSyntax(name);
  if (!IsHierarchicalSyntax(syntax)) return {};
  CNavigationIndex* index = IndexOf(name);
  if (index == nullptr) return {};
  const bool alphanumeric = syntax == kSyntaxAlphanumericHierarchy;

  CNumericDataType v(alphanumeric);
  v.SetName(name);
  v.ParseLevels(value.c_str());
  const unicode::ustring canonical = index->ResolveDataType(name);
  // The parent of a one-level reference is the type itself: for x.3 it is the name that x resolves
  // to, without a value.
  if (v.GetLevelCount() == 1 && operation == CNumericDataType::kParent) return canonical;

  if (canonical != name) {
    // Through the listed type: the reference there at the alias's position.
    std::vector<CResolvedReference> resolved;
    if (ResolveReferenceText(reference, kConfidenceApproximate, &resolved) >= kConfidenceApproximate &&
        !resolved.empty() && !resolved.front().ranges.empty()) {
      std::vector<unicode::ustring> texts;
      FindReferences(resolved.front().ranges.front(), canonical, true, &texts);
      if (!texts.empty()) {
        CNumericDataType w(alphanumeric);
        w.Parse(texts.front().c_str());
        if (w.GetLevelCount() == v.GetLevelCount()) return GetNewReference(texts.front(), operation);
        // A deeper reference is cut to the depth asked about: with two levels asked, 1.4.2 becomes
        // 1.4. For a shallower one the step is made below, under the alias itself.
        if (w.GetLevelCount() > v.GetLevelCount()) {
          w.SetLevelCount(v.GetLevelCount());
          return GetNewReference(w.Render(), operation);
        }
      }
    }
  }

  CNumericDataType n(alphanumeric);
  if (!v.StepCopy(operation, n, false)) return {};
  const unicode::ustring stepped = n.Render();
  std::vector<CNavigationIndex::ReferencePosition> found;
  index->FindReference(stepped.view(), found);
  if (!found.empty()) return stepped;

  CNumericDataType n2(alphanumeric);
  if (!v.StepCopy(operation, n2, true)) return {};
  const auto [before, after] = index->FindReferenceBracket(n2.Render().view());
  // Forward steps and the parent prefer the key after the gap, the other steps the one before it.
  // The other side serves when the preferred one is at the end.
  const bool afterFirst = operation == CNumericDataType::kFirstChild || operation == CNumericDataType::kNextSibling ||
                          operation == CNumericDataType::kParent;
  const auto& key = afterFirst ? (after.IsEnd() ? before : after) : (before.IsEnd() ? after : before);
  if (key.IsEnd()) return {};

  CNumericDataType m = ReadStoredKey(key.GetKey(), alphanumeric);
  const std::uint32_t levels = n.GetLevelCount();
  if (m.GetLevelCount() < levels) return {};
  m.SetLevelCount(levels);
  m.SetName(n.GetName());
  // Equality after the cut means that entries are listed beneath the stepped reference, as 1.3.1
  // is beneath 1.3, so it is a valid answer without being listed itself.
  if (m.Equals(n)) return stepped;
  // Only the last level may differ, which keeps the answer under the same parent: for a stepped
  // 1.3, a key cut to 2.1 is refused. The test for 0 keeps levels - 1 from wrapping around.
  if (levels == 0 || !m.PrefixEquals(n, levels - 1)) return {};
  // The difference has to point the way of the step: from a stepped 1.3, a next sibling may take
  // 1.5 and a previous sibling 1.2, but not the reverse. A parent gets nothing here, since only an
  // equal key will do for it.
  const bool below = n.GetLevel(levels - 1) < m.GetLevel(levels - 1);
  const bool taken = below ? (operation == CNumericDataType::kFirstChild || operation == CNumericDataType::kNextSibling)
                           : (operation == CNumericDataType::kLastChild ||
                              operation == CNumericDataType::kPreviousSibling);
  return taken ? m.Render() : unicode::ustring();
}

}  // namespace ResUtil
