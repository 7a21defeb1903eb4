/*
 * Turns a filter document into the list of catalogue entries it selects. FilterResources parses
 * the XML, lists every entry as a candidate and evaluates the root's children as one `and`. Groups
 * recurse and join their parts with CombineResourceSets; a leaf's attributes are read into
 * LeafConditions and tested against entries one by one. Every set on the way must be in ascending
 * ID order, because the merges and the binary search for a single ID depend on it. Unreadable XML
 * and unknown match types end the evaluation with std::invalid_argument, whereas unknown
 * attributes and three-state words are only logged.
 */
#include "library/systemcache/resource_filter.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/icu/collation.h"
#include "core/log/loglib.h"
#include "core/time/iso8601.h"
#include "core/unicode/split_string.h"
#include "core/unicode/utf8.h"
#include "core/utility/string_similarity.h"
#include "core/xml/xml_dom.h"

namespace SystemCache {
namespace {

constexpr char kResourceFilterLogCategory[] = "SystemCache";
constexpr int kMaxThreshold = 100;

// The view borrows the string's storage, so it must not outlive `text`; ReadConditions copies
// whatever it keeps.
std::u16string_view ViewOf(const unicode::ustring& text) { return {text.c_str(), text.size()}; }

unicode::ustring XmlText(const XmlDom::XmlString& text) {
  return text.IsNull() ? unicode::ustring() : UTF8ToUString(text.chars(), std::char_traits<char>::length(text.chars()));
}

// The collator every filter compares with, made once for the process;
// filters may run on several threads. It belongs to no language: the root
// collation, not the process's locale (under "C" that is en_US_POSIX, which
// orders letter case at the first level).
const icu::Collator* SharedCollator() {
  static const ScopedCollator collator(u"root", kCollatorSecondary);
  return collator.get();
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  // Lengths are passed along because MatchText hands in slices that do not end in a zero.
  return CompareWithCollator(a.data(), static_cast<std::int32_t>(a.size()), b.data(),
                             static_cast<std::int32_t>(b.size()), SharedCollator()) == 0;
}

int FuzzyScore(std::u16string_view text, std::u16string_view pattern) {
  // Only the leading parts of equal length are compared, so a longer tail costs nothing: "Genesis
  // Notes" against "Genesis" compares "Genesis" with itself.
  const std::size_t shorter = std::min(text.size(), pattern.size());
  // Two empty texts match fully and one empty text not at all, without asking StringSimilarity.
  if (shorter == 0) return text.empty() && pattern.empty() ? 100 : 0;
  const std::u16string a(text.substr(0, shorter));
  const std::u16string b(pattern.substr(0, shorter));
  return StringSimilarity(a.c_str(), b.c_str());
}

bool IsGroup(const XmlDom::XmlString& name) { return name == "and" || name == "or" || name == "not"; }

// Call it only for names IsGroup accepts: any name but "and" and "or" comes out as kNot.
SetOperator OperatorOf(const XmlDom::XmlString& name) {
  if (name == "and") return SetOperator::kAnd;
  if (name == "or") return SetOperator::kOr;
  return SetOperator::kNot;
}

std::vector<XmlDom::XmlElement> ChildElements(const XmlDom::XmlNode& parent) {
  std::vector<XmlDom::XmlElement> children;
  for (XmlDom::XmlNode node = parent.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    // Text, white space and XML comments between elements are passed over.
    if (node.GetNodeType() == XmlDom::kElementNode) children.emplace_back(node);
  }
  return children;
}

// Whether any element at any depth is a leaf, that is, a condition.
bool HasLeaf(const std::vector<XmlDom::XmlElement>& elements) {
  for (const XmlDom::XmlElement& element : elements) {
    // A leaf counts even without attributes. Groups count only through what they hold, so
    // `<not><and/></not>` has no leaf.
    if (!IsGroup(element.GetNodeName()) || HasLeaf(ChildElements(element))) return true;
  }
  return false;
}

bool MeetsThreeState(ThreeState state, std::uint32_t flags, std::uint32_t bit) {
  switch (state) {
    case ThreeState::kYes:
      return (flags & bit) != 0;
    case ThreeState::kNo:
      return (flags & bit) == 0;
    case ThreeState::kAny:
      break;
  }
  return true;
}

struct TextCondition {
  std::u16string text;
  // Stays exact when the leaf has no match attribute for this text.
  MatchType type = MatchType::kExact;
  int threshold = kDefaultFuzzyThreshold;
};

// The conditions of one leaf; an absent one is no condition.
struct LeafConditions {
  // These two defaults are real conditions: a leaf that does not mention them matches only
  // resources that are neither disabled nor system resources. To reach a disabled one, a leaf must
  // say disabled="yes" or disabled="any".
  ThreeState disabled = ThreeState::kNo;
  ThreeState system = ThreeState::kNo;
  ThreeState metadataAvailable = ThreeState::kAny;
  std::optional<std::u16string> driver;
  std::optional<std::u16string> resourceId;
  std::optional<std::int32_t> lastModified;
  std::optional<std::uint32_t> availableLocationState;
  std::optional<std::uint32_t> locationState;
  std::optional<std::u16string> metadataKey;
  std::optional<std::u16string> metadataValue;
  TextCondition keyMatch;
  TextCondition valueMatch;
};

// Evaluates the groups and leaves of one filter. It keeps references to the data and the
// candidates, so both must outlive it; the sets it returns hold pointers to the data's entries and
// do not depend on the candidate list.
class FilterEvaluator {
 public:
  FilterEvaluator(const SystemCacheData& data, const ResourceSet& candidates, std::uint32_t mask)
      : data_(data), candidates_(candidates), mask_(mask) {}

  // A group's elements under its operator. A `not` is taken against the
  // candidates that carry none of the mask's flags and are not removed, so
  // a filter excluding some resources selects what no filter selects less
  // those; a `not` without any condition in it selects nothing. An `and`
  // without elements selects that same base.
  ResourceSet EvaluateFilterGroup(const std::vector<XmlDom::XmlElement>& elements, SetOperator op) {
    switch (op) {
      case SetOperator::kNot:
        // Without this test the `or` below would be empty and the difference would answer the
        // whole base instead of nothing.
        if (!HasLeaf(elements)) return {};
        // The children are joined as an `or` first, so a resource meeting just one of them is
        // already excluded: base {A, B, C} with leaves selecting A and B leaves {C}.
        return CombineResourceSets(Base(), EvaluateFilterGroup(elements, SetOperator::kOr), SetOperator::kNot);
      case SetOperator::kOr: {
        ResourceSet result;
        for (const XmlDom::XmlElement& element : elements) {
          const XmlDom::XmlString name = element.GetNodeName();
          if (IsGroup(name)) {
            result = CombineResourceSets(result, EvaluateFilterGroup(ChildElements(element), OperatorOf(name)),
                                         SetOperator::kOr);
          } else {
            // Each leaf of an `or` is tested against all candidates, not against what an enclosing
            // `and` has left; that `and` intersects afterwards.
            ApplyFilterElement(element, candidates_, result);
          }
        }
        return result;
      }
      case SetOperator::kAnd:
        break;
    }
    // Otherwise the loop below would not run and every candidate would be answered, disabled and
    // removed ones included.
    if (elements.empty()) return Base();
    // Starts from all candidates rather than Base(), so that a leaf with disabled="yes" can still
    // find its resources.
    ResourceSet result = candidates_;
    for (const XmlDom::XmlElement& element : elements) {
      const XmlDom::XmlString name = element.GetNodeName();
      if (IsGroup(name)) {
        result = CombineResourceSets(result, EvaluateFilterGroup(ChildElements(element), OperatorOf(name)),
                                     SetOperator::kAnd);
      } else {
        // ApplyFilterElement adds to its result, so narrowing needs a fresh set; adding to
        // `result` itself would give back everything already in it. The loop goes on even when the
        // set has become empty, so a bad match type in a later leaf still throws.
        ResourceSet narrowed;
        ApplyFilterElement(element, result, narrowed);
        result = std::move(narrowed);
      }
    }
    return result;
  }

  // Adds to result, in ID order and once, every resource of input meeting
  // the leaf's conditions.
  void ApplyFilterElement(const XmlDom::XmlElement& leaf, const ResourceSet& input, ResourceSet& result) {
    const LeafConditions conditions = ReadConditions(leaf);
    ResourceSet passed;
    if (conditions.resourceId) {
      // One ID names at most one resource: find it rather than test every
      // one, since exclusion lists hold hundreds of such leaves.
      const auto at =
          std::lower_bound(input.begin(), input.end(), *conditions.resourceId,
                           [](const ResourceEntry* entry, const std::u16string& id) { return entry->first < id; });
      // lower_bound stops at the first ID not below the wanted one, which may be a different
      // resource, hence the comparison. The leaf's other conditions still have to hold.
      if (at != input.end() && (*at)->first == *conditions.resourceId && Meets(conditions, **at)) passed.push_back(*at);
    } else {
      for (const ResourceEntry* entry : input) {
        if (Meets(conditions, *entry)) passed.push_back(entry);
      }
    }
    // The union keeps ID order and drops a resource that an earlier leaf has already added.
    result = CombineResourceSets(result, passed, SetOperator::kOr);
  }

 private:
  ResourceSet Base() const {
    ResourceSet base;
    for (const ResourceEntry* entry : candidates_) {
      if ((entry->second.flags & (mask_ | kSystemCacheRemoved)) == 0) base.push_back(entry);
    }
    return base;
  }

  // Match types and texts go into separate fields, so the order of the attributes does not matter.
  // An unknown attribute adds no condition: a leaf with nothing else behaves like one without
  // attributes.
  LeafConditions ReadConditions(const XmlDom::XmlElement& leaf) const {
    LeafConditions c;
    XmlDom::XmlNamedNodeMap attributes = leaf.GetAttributes();
    const unsigned count = attributes.GetLength();
    for (unsigned i = 0; i < count; ++i) {
      const XmlDom::XmlAttr attribute = attributes.GetItem(i);
      const XmlDom::XmlString name = attribute.GetName();
      const unicode::ustring value = XmlText(attribute.GetValue());
      const std::u16string_view text = ViewOf(value);
      if (name == "disabled") {
        c.disabled = ParseThreeState(value);
      } else if (name == "system") {
        c.system = ParseThreeState(value);
      } else if (name == "metadata-available") {
        c.metadataAvailable = ParseThreeState(value);
      } else if (name == "driver-id") {
        c.driver = std::u16string(text);
      } else if (name == "resource-id") {
        // An alternate ID stands for the resource it names.
        const ResourceEntry* named = data_.FindResourceEvenRemoved(std::u16string(text));
        // An unknown ID is kept as given, so the leaf selects nothing; dropping the condition
        // would make it match every resource its other conditions allow.
        c.resourceId = named != nullptr ? named->first : std::u16string(text);
      } else if (name == "last-modified-after" || name == "last-modified-date") {
        c.lastModified = ParseIsoDateTime(value.c_str());
      } else if (name == "location-state") {
        c.locationState = ParseLocationState(value);
      } else if (name == "available-location-state") {
        c.availableLocationState = ParseLocationState(value);
      } else if (name == "metadata-key") {
        c.metadataKey = std::u16string(text);
      } else if (name == "metadata-value") {
        c.metadataValue = std::u16string(text);
      } else if (name == "metadata-key-match") {
        // The threshold already holds the default, and ParseMatchType overwrites it only for fuzzy
        // matches.
        c.keyMatch.type = ParseMatchType(value, &c.keyMatch.threshold);
      } else if (name == "metadata-value-match") {
        c.valueMatch.type = ParseMatchType(value, &c.valueMatch.threshold);
      } else {
        LOGLIB_EVENT(kResourceFilterLogCategory, "Unrecognized filter attribute " << name.chars());
      }
    }
    return c;
  }

  // All conditions must hold, and the first that fails ends the test. The walks over locations and
  // metadata come after the plain flag and field tests.
  bool Meets(const LeafConditions& c, const ResourceEntry& entry) const {
    const ResourceRecord& record = entry.second;
    if (!MeetsThreeState(c.disabled, record.flags, kSystemCacheDisabled)) return false;
    if (!MeetsThreeState(c.system, record.flags, kSystemCacheSystemResource)) return false;
    if (c.driver && record.driver != *c.driver) return false;
    // As the format has it: the resource was last modified at or before
    // the date, under either name.
    if (c.lastModified && record.lastModified > *c.lastModified) return false;
    if (!MeetsThreeState(c.metadataAvailable, record.flags, kSystemCacheMetadataAvailable)) return false;
    if (c.resourceId && entry.first != *c.resourceId) return false;
    // A state of 0, as from an empty attribute, is still a condition and shares no bit with any
    // type, so it matches nothing.
    if (c.availableLocationState && (VolumeTypes(entry, true) & *c.availableLocationState) == 0) return false;
    if (c.locationState && (VolumeTypes(entry, false) & *c.locationState) == 0) return false;
    // This gives the final answer for the entry, so any further condition has to be tested above
    // it.
    if (c.metadataKey || c.metadataValue) return MeetsMetadata(c, entry);
    return true;
  }

  // The OR of the volume types of the resource's usable (or available)
  // locations.
  std::uint32_t VolumeTypes(const ResourceEntry& entry, bool availableOnly) const {
    // Types 1 and 2 together give 3. With no location that counts the result stays 0, which fails
    // every location condition, "any" included.
    std::uint32_t types = 0;
    for (const LocationRecord* location : data_.LocationsOf(entry)) {
      if (availableOnly ? location->Available() : location->Usable())
        types |= static_cast<std::uint32_t>(location->volume->second.type);
    }
    return types;
  }

  bool MeetsMetadata(const LeafConditions& c, const ResourceEntry& entry) const {
    const Metadata* metadata = data_.FindMetadata(entry);
    if (metadata == nullptr) return false;
    // One and the same pair must satisfy both key and value: with title=Psalms and author=Smith,
    // asking exactly for key title and value Smith fails. A side not asked for accepts anything.
    for (const auto& [key, value] : *metadata) {
      if (c.metadataKey && !MatchText(c.keyMatch.type, c.keyMatch.threshold, key, *c.metadataKey)) continue;
      if (c.metadataValue && !MatchText(c.valueMatch.type, c.valueMatch.threshold, value, *c.metadataValue)) continue;
      return true;
    }
    return false;
  }

  const SystemCacheData& data_;
  const ResourceSet& candidates_;
  std::uint32_t mask_;
};

// The value of one location-state word without its "not-".
std::uint32_t LocationWordValue(std::u16string_view word) {
  if (word == u"local") return 1;
  if (word == u"network") return 2;
  if (word == u"removable-read-write") return 3;
  if (word == u"removable-read-only") return 4;
  if (word == u"internet") return 5;
  if (word == u"removable") return 7;
  if (word == u"any") return 0xFFFFFFFF;
  return 0;
}

// The threshold of "fuzzy:" text: an optional "-" and decimal digits.
int ThresholdOf(std::u16string_view text) {
  bool negative = false;
  std::size_t at = 0;
  if (at < text.size() && text[at] == u'-') {
    negative = true;
    ++at;
  }
  long value = 0;
  // Reading stops at the first character that is not a digit, so "70%" gives 70 and text without
  // leading digits gives 0.
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = std::min<long>(value * 10 + (text[at] - u'0'), INT_MAX);
  }
  // For example "-20" and "0" give 85, "70" stays 70 and "250" becomes 100.
  if (negative || value <= 0) return kDefaultFuzzyThreshold;
  return static_cast<int>(std::min<long>(value, kMaxThreshold));
}

}  // namespace

ThreeState ParseThreeState(const unicode::ustring& text) {
  const std::u16string_view value = ViewOf(text);
  // The words are compared exactly, letter case included: "Yes" is logged and counts as any.
  if (value == u"yes") return ThreeState::kYes;
  if (value == u"no") return ThreeState::kNo;
  if (value != u"any")
    LOGLIB_EVENT(kResourceFilterLogCategory, "Unrecognized three state value in filter:" << UnicodeRangeToUTF8(value));
  return ThreeState::kAny;
}

// The order of the words matters: "local not-network" is 1 & ~2 = 1, but "not-network local" is ~2
// | 1 = 0xFFFFFFFD.
std::uint32_t ParseLocationState(const unicode::ustring& text) {
  std::vector<unicode::ustring> words;
  SplitString(text, " ", words);
  std::uint32_t state = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::u16string_view word = ViewOf(words[i]);
    const bool negated = word.substr(0, 4) == u"not-";
    if (negated) word.remove_prefix(4);
    const std::uint32_t value = negated ? ~LocationWordValue(word) : LocationWordValue(word);
    // The first word is assigned, since ANDing a leading "not-" word into the initial 0 would
    // always leave 0.
    if (i == 0) {
      state = value;
    } else if (negated) {
      state &= value;
    } else {
      state |= value;
    }
  }
  return state;
}

// Writes `threshold` only for the two fuzzy forms, so the caller must set it beforehand. The words
// are case-sensitive.
MatchType ParseMatchType(const unicode::ustring& text, int* threshold) {
  const std::u16string_view value = ViewOf(text);
  if (value == u"prefix") return MatchType::kPrefix;
  if (value == u"exact") return MatchType::kExact;
  if (value == u"partial") return MatchType::kPartial;
  if (value == u"any") return MatchType::kAny;
  if (value == u"fuzzy") {
    *threshold = kDefaultFuzzyThreshold;
    return MatchType::kFuzzy;
  }
  constexpr std::u16string_view kFuzzyWithThreshold = u"fuzzy:";
  // "fuzzy:" with nothing after it also ends up at the default threshold.
  if (value.substr(0, kFuzzyWithThreshold.size()) == kFuzzyWithThreshold) {
    *threshold = ThresholdOf(value.substr(kFuzzyWithThreshold.size()));
    return MatchType::kFuzzy;
  }
  LOGLIB_EVENT(kResourceFilterLogCategory, "Unrecognized match type value in filter:" << UnicodeRangeToUTF8(value));
  throw std::invalid_argument("Unrecognzed match type value");
}

bool MatchText(MatchType type, int threshold, std::u16string_view text, std::u16string_view pattern) {
  switch (type) {
    case MatchType::kAny:
      return true;
    case MatchType::kExact:
      return SameText(text, pattern);
    case MatchType::kPrefix:
      // The size test keeps a text shorter than the pattern from being compared whole.
      return text.size() >= pattern.size() && SameText(text.substr(0, pattern.size()), pattern);
    case MatchType::kPartial:
      // This must precede the loop: the sizes are unsigned, so the subtraction would wrap around
      // for a text shorter than the pattern.
      if (text.size() < pattern.size()) return false;
      // Slides a window of the pattern's length over the text: "Study Bible" (11) and "bible" (5)
      // give starts 0 to 6, with the match at 6. An empty pattern matches at once.
      for (std::size_t start = 0; start <= text.size() - pattern.size(); ++start) {
        if (SameText(text.substr(start, pattern.size()), pattern)) return true;
      }
      return false;
    case MatchType::kFuzzy:
      return FuzzyScore(text, pattern) >= threshold;
  }
  return false;
}

ResourceSet CombineResourceSets(const ResourceSet& first, const ResourceSet& second, SetOperator op) {
  // Entries are ordered by ID, not by address. Both inputs must already be sorted this way, or the
  // merges below give wrong sets.
  const auto byId = [](const ResourceEntry* a, const ResourceEntry* b) { return a->first < b->first; };
  ResourceSet result;
  // With first {A, C} and second {B, C}, kOr gives {A, B, C}, kAnd {C} and kNot {A}. Swapping the
  // inputs changes only kNot, which would give {B}.
  switch (op) {
    case SetOperator::kOr:
      result.reserve(first.size() + second.size());
      std::set_union(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(result), byId);
      break;
    case SetOperator::kAnd:
      std::set_intersection(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(result), byId);
      break;
    case SetOperator::kNot:
      std::set_difference(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(result), byId);
      break;
  }
  return result;
}

ResourceSet FilterResources(const SystemCacheData& data, const char* filterUtf8, std::size_t length) {
  ResourceSet result;
  // No filter means no XML at all; a document whose root has no child elements reaches the same
  // selection through Base().
  if (filterUtf8 == nullptr || length == 0) {
    for (const ResourceEntry& entry : data.Resources()) {
      if ((entry.second.flags & (kSystemCacheRemoved | kFilterTopLevelMask)) == 0) result.push_back(&entry);
    }
    return result;
  }
  // The parser takes its length as an int, so a longer text is refused before the cast below could
  // change it.
  if (length > static_cast<std::size_t>(INT_MAX)) throw std::invalid_argument("Filter text too long");
  std::string bytes(filterUtf8, length);  // the parser may change its buffer
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
  // A failed parse and a document without a root element both end as a null root and are refused
  // together.
  const XmlDom::XmlElement root = document.IsNull() ? XmlDom::XmlElement() : document.GetDocumentElement();
  if (root.IsNull()) {
    LOGLIB_EVENT(kResourceFilterLogCategory, "Resource filter is not well-formed XML (" << length << " bytes)");
    throw std::invalid_argument("Unreadable resource filter");
  }
  // The root's "sort" and "sort-locale" do not change the order: results
  // are always in resource-ID order.
  ResourceSet candidates;
  candidates.reserve(data.Resources().size());
  // No flag is tested here, since the leaves decide about disabled and system resources
  // themselves. The walk has to run in ID order, as everything after it relies on sorted sets.
  for (const ResourceEntry& entry : data.Resources()) candidates.push_back(&entry);
  FilterEvaluator evaluator(data, candidates, kFilterTopLevelMask);
  // The root's own name is not looked at; its child elements must all be met.
  return evaluator.EvaluateFilterGroup(ChildElements(root), SetOperator::kAnd);
}

}  // namespace SystemCache
