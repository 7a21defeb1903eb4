// Resource filters: an XML document whose root holds filter elements, the
// groups `and`, `or` and `not` and leaves (any other name) whose attributes
// are conditions on one resource, evaluated over the system cache's
// catalogue into the matching resources in resource-ID order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/unicode/ustring.h"
#include "library/systemcache/system_cache_data.h"

namespace SystemCache {

// Resource map entries in ascending ID order, without duplicates.
using ResourceSet = std::vector<const ResourceEntry*>;

enum class ThreeState { kYes, kNo, kAny };
enum class MatchType { kAny, kExact, kPrefix, kPartial, kFuzzy };
enum class SetOperator { kAnd, kOr, kNot };

inline constexpr int kDefaultFuzzyThreshold = 85;
// The flags a filter's top level leaves out of the complements it forms.
inline constexpr std::uint32_t kFilterTopLevelMask = kSystemCacheDisabled | kSystemCacheSystemResource;

// "yes", "no" or "any"; other text is logged and counts as any.
ThreeState ParseThreeState(const unicode::ustring& text);
// Blank-separated words, each with an optional "not-": the first word's
// value starts the result, later plain words are ORed in and negated ones
// ANDed. An unknown word counts 0 (so "not-" of it every bit); no word 0.
std::uint32_t ParseLocationState(const unicode::ustring& text);
// The match type with its threshold (85 unless "fuzzy:N" gives one, held to
// 1..100 with 0 and below meaning 85). Other text is logged and throws
// std::invalid_argument.
MatchType ParseMatchType(const unicode::ustring& text, int* threshold);
// Compares with the process's shared collator (no language, secondary
// strength: case ignored, accents significant).
bool MatchText(MatchType type, int threshold, std::u16string_view text, std::u16string_view pattern);

// Joins two sets by resource ID in one merge pass: kOr the union, kAnd the
// intersection, kNot what the first has and the second has not.
ResourceSet CombineResourceSets(const ResourceSet& first, const ResourceSet& second, SetOperator op);

// The resources matching a filter document (UTF-8). No text selects every
// resource neither removed, disabled nor a system resource. Throws
// std::invalid_argument for text that is not well-formed XML or an unknown
// match type.
ResourceSet FilterResources(const SystemCacheData& data, const char* filterUtf8, std::size_t length);

}  // namespace SystemCache
