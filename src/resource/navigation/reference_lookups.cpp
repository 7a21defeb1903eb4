// The look-ups of every data type: the data types the resource provides,
// the references at a place, the places of a reference, ratings and probes.
// Topic and text references go to the stock data types when the navigator
// has them, else to the topic look-up; the rest to the navigation.
#include <new>

#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "resource/names/data_type_names.h"
#include "resource/navigation/navigator_guard.h"
#include "resource/navigation/reference_navigator.h"
#include "resource/stock/stock_data_types.h"

namespace KardoRes {
namespace {

// The navigation works on UTF-8 and the callers on UTF-16. The end comes from the size, not from a
// terminating zero.
std::string ToUtf8(const unicode::ustring& text) {
  return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size());
}

unicode::ustring ToUString(std::string_view text) { return UTF8ToUString(text.data(), text.size()); }

// The length test comes first, so a text shorter than the prefix fails at once: 'bib' does not
// begin with 'bible'.
bool BeginsWithNoCase(const unicode::ustring& text, const unicode::ustring& prefix) {
  return text.size() >= prefix.size() && WideStrNCompareNoCase(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

SearchUtil::CArticleOffsetRange RangeOf(const ReferenceSpan& span) {
  return SearchUtil::CArticleOffsetRange(
      static_cast<std::uint32_t>(span.startArticle), static_cast<std::uint32_t>(span.startOffset),
      static_cast<std::uint32_t>(span.endArticle), static_cast<std::uint32_t>(span.endOffset));
}

// Start and end are the same point, an empty span that stands for a place.
SearchUtil::CArticleOffsetRange PlaceOf(std::int32_t article, std::int32_t offset) {
  return SearchUtil::CArticleOffsetRange(static_cast<std::uint32_t>(article), static_cast<std::uint32_t>(offset),
                                         static_cast<std::uint32_t>(article), static_cast<std::uint32_t>(offset));
}

}  // namespace

bool CReferenceNavigator::IsTopicName(const unicode::ustring& dataType) const {
  // Only the first five units are compared, letter case included, so 'topic', 'topic+en' and
  // 'topic.x' pass alike.
  return dataType.substring(0, 5) == unicode::ustring(u"topic");
}

int CReferenceNavigator::ListDataTypes(std::vector<DataTypeEntry>& list) {
  list.clear();
  // The two lists are read once and kept for later calls. The flag is set last, so if the topic
  // look-up throws, the next call reads them again.
  if (!dataTypesListed_) {
    ListReferenceSchemes(schemes_);
    topics_->ListTextLanguages(textLanguages_);
    dataTypesListed_ = true;
  }
  for (const SchemeEntry& scheme : schemes_) {
    DataTypeEntry entry;
    // A scheme without a name of its own is named by its reference text. ListReferenceSchemes
    // names its Bible entries and leaves the scripture ones to this.
    entry.name = ToUString(!scheme.name.empty() ? scheme.name : scheme.reference.ToString());
    entry.isReferenceScheme = 1;
    list.push_back(std::move(entry));
  }
  // The general "text" entry stands before the single languages, and only when there is at least
  // one.
  if (!textLanguages_.empty()) list.push_back({unicode::ustring(u"text"), 0, 1});
  for (const TextLanguage& language : textLanguages_) {
    DataTypeEntry entry;
    entry.name = unicode::ustring(u"text+") + language.language;
    // The script follows the language after a hyphen: 'sr' with script 'Latn' gives
    // 'text+sr-Latn'.
    if (!language.script.empty()) entry.name = entry.name + unicode::ustring(u"-") + language.script;
    entry.isText = 1;
    list.push_back(std::move(entry));
  }
  return static_cast<int>(list.size());
}

int CReferenceNavigator::FindReferencesInRange(std::int32_t article, std::int32_t offset,
                                               const unicode::ustring& dataType,
                                               std::vector<unicode::ustring>& references) {
  references.clear();
  if (IsTopicName(dataType)) {
    if (stock_ != nullptr) {
      // The value of the look-up is dropped; after a failed index read the answer is whatever
      // `references` holds by then.
      Guarded(0u, [&] { return stock_->FindReferences(PlaceOf(article, offset), dataType, false, &references); });
    } else {
      // Splits the type: 'topic+en.x' gives the name 'topic+en' and the language 'en', and a topic
      // 'y' then comes back as 'topic+en.y'. With no plus the language is empty.
      const std::int32_t point = dataType.find(u'.');
      const unicode::ustring name = point < 0 ? dataType : dataType.substring(0, static_cast<std::uint32_t>(point));
      const std::int32_t plus = name.find(u'+');
      const unicode::ustring language =
          plus < 0 ? unicode::ustring() : name.substring(static_cast<std::uint32_t>(plus) + 1);
      std::vector<unicode::ustring> topics;
      // Only the article counts here; the offset plays no part in this branch.
      topics_->GetTopicsAt(article, language, topics);
      for (const unicode::ustring& topic : topics) references.push_back(name + unicode::ustring(u".") + topic);
    }
    return static_cast<int>(references.size());
  }
  std::string text;
  if (GetReferenceTextAtOffset(article, offset, ToUtf8(dataType), text) && !text.empty()) {
    unicode::ustring found = ToUString(text);
    // The text at the place is taken only when it begins with the data type asked for, letter case
    // ignored, so this branch gives one reference at most.
    if (BeginsWithNoCase(found, dataType)) references.push_back(std::move(found));
  }
  return static_cast<int>(references.size());
}

int CReferenceNavigator::FindReferencePositions(const unicode::ustring& reference,
                                                std::vector<SearchUtil::CArticleOffsetRange>& spans,
                                                std::uint32_t flags) {
  spans.clear();
  if (ResUtil::IsTopicOrTextReference(reference)) {
    if (stock_ != nullptr) {
      std::vector<ResUtil::CResolvedReference> matches;
      Guarded(0, [&] { return stock_->ResolveReferenceText(reference, 0, &matches); });
      // The ranges of all matches go into one list in the order of the matches, and overlapping
      // ones are not merged.
      for (const ResUtil::CResolvedReference& match : matches)
        spans.insert(spans.end(), match.ranges.begin(), match.ranges.end());
    } else {
      std::vector<TopicPlace> places;
      topics_->GetTopicPlaces(reference, places, flags);
      for (const TopicPlace& place : places) spans.push_back(PlaceOf(place.article, place.offset));
    }
    return static_cast<int>(spans.size());
  }
  ReferenceSpan span;
  // Other references have one span at most, so the answer is 0 or 1.
  if (FindReferenceSpan(ToUtf8(reference), span)) spans.push_back(RangeOf(span));
  return static_cast<int>(spans.size());
}

int CReferenceNavigator::RateReference(const unicode::ustring& reference, const unicode::ustring& dataType, int minimum,
                                       std::vector<ResUtil::CResolvedReference>* matches) {
  if (ResUtil::IsTopicOrTextReference(reference)) {
    if (stock_ != nullptr) return Guarded(0, [&] { return stock_->ResolveReferenceText(reference, minimum, matches); });
    return topics_->RateTopic(reference, minimum, matches);
  }
  const std::string text = ToUtf8(reference);
  const int test = TestReferenceText(text);
  const int score = test == kTestPresent ? 100 : test == kTestPartlyPresent ? 80 : 0;
  if (score > 0 && matches != nullptr) {
    ReferenceSpan span;
    std::string canonical;
    // The score stands even if no match is added: for that the span must be found and the
    // canonical text must begin with the data type.
    if (FindReferenceSpan(text, span, &canonical)) {
      unicode::ustring name = ToUString(canonical);
      if (BeginsWithNoCase(name, dataType)) matches->push_back({std::move(name), {RangeOf(span)}});
    }
  }
  return score;
}

int CReferenceNavigator::ProbeReference(const unicode::ustring& reference) {
  // A probe turns errors into "not applicable", except a failed allocation, which is passed on.
  try {
    if (!ResUtil::IsTopicOrTextReference(reference)) return TestReferenceText(ToUtf8(reference));
    if (stock_ != nullptr) return stock_->TestReference(reference);
    // The topic look-up rates rather than tests: a score below 2 counts as not applicable, 2 and
    // up as present.
    return topics_->RateTopic(reference, 50, nullptr) < 2 ? kTestNotApplicable : kTestPresent;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return kTestNotApplicable;
  }
}

}  // namespace KardoRes
