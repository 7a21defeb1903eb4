/*
 * Answers queries over the loaded sets by scanning the table or by asking each set's reference
 * index. Title matching lowers both texts, passes over candidates that a cheap upper bound shows
 * to be hopeless, and keeps a ranked list no longer than the maximum. Matches are held as
 * positions and scores, and become full records only at the end. Reference matching leaves the
 * search to the index and turns the pericope indexes it finds into records.
 */
#include "tools/pericopes/pericope_queries.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/unicode/case_mapping.h"
#include "core/utility/string_similarity.h"

namespace LibraryTools {

namespace {

// Holds no texts, so a match pushed out of the list later has cost no record.
struct TitleMatch {
  std::int32_t score;
  std::size_t listPosition;
  std::uint32_t index;
};

std::u16string Lowered(const unicode::ustring& text) {
  std::u16string lowered(text.c_str(), text.size());
  WideStrLowerInPlace(lowered.data());
  return lowered;
}

// The most StringSimilarity can answer for the query and a candidate: all
// the units the two hold in common matched. Counting them is far cheaper
// than the measure, and titles that cannot reach the score needed are
// passed over without it; the answers stay the measure's own.
class SimilarityBound {
 public:
  // Units below 128 are counted one by one and the rest as one lump. Two different units from the
  // lump count as common, which can only raise the bound, never make it too low.
  explicit SimilarityBound(const std::u16string& query) {
    for (const char16_t* unit = query.c_str(); *unit != 0; ++unit, ++length_) {
      if (*unit < kTableSize) ++counts_[*unit]; else ++others_;
    }
  }

  std::int64_t most(const char16_t* candidate) const {
    // Works on a copy, because each match uses up one of the query's units: "aab" against "aaaa"
    // has 2 in common, not 4.
    std::array<std::int32_t, kTableSize> left = counts_;
    std::int64_t length = 0;
    std::int64_t common = 0;
    std::int64_t others = 0;
    for (const char16_t* unit = candidate; *unit != 0; ++unit, ++length) {
      if (*unit >= kTableSize) {
        ++others;
      } else if (left[*unit] > 0) {
        --left[*unit];
        ++common;
      }
    }
    // Also keeps the division below from having a total of 0.
    if (length == 0 || length_ == 0) return 0;
    common += std::min(others, others_);
    // For "abc" against "abcd", 3 common units of 7 in total give (600 + 4) / 7 = 86.
    const std::int64_t total = length + length_;
    // The measure's own rounding, which never falls as the matched units grow.
    return (2 * common * 100 + (total + 1) / 2) / total;
  }

 private:
  static constexpr char16_t kTableSize = 128;
  std::array<std::int32_t, kTableSize> counts_{};
  std::int64_t others_ = 0;
  std::int64_t length_ = 0;
};

PericopeRecord MakeRecord(const PericopeSetRecord& set, const unicode::ustring& name, std::uint32_t index) {
  return PericopeRecord{set.data.Title(index), set.data.Reference(index), name, index};
}

}  // namespace

// With subtypes, type "bible" takes "bible+en" but not "bibles+en", whose unit after the prefix is
// "s". The size test comes first so that this unit exists.
bool DataTypeMatches(const unicode::ustring& setType, const unicode::ustring& type, bool includeSubtypes) {
  if (setType == type) return true;
  if (!includeSubtypes || setType.size() <= type.size()) return false;
  const char16_t* units = setType.c_str();
  return units[type.size()] == u'+' && std::char_traits<char16_t>::compare(units, type.c_str(), type.size()) == 0;
}

std::vector<unicode::ustring> FindDataTypeNames(const PericopeSetTable& table, const unicode::ustring& type,
                                                bool includeSubtypes) {
  std::vector<unicode::ustring> names;
  for (const auto& [name, set] : table)
    if (DataTypeMatches(set.dataTypeName, type, includeSubtypes)) names.push_back(name);
  return names;
}

std::vector<PericopeRecord> WholeSetRecords(const unicode::ustring& name, const PericopeSetRecord& set) {
  std::vector<PericopeRecord> records;
  records.reserve(set.data.count());
  for (std::uint32_t i = 0; i < set.data.count(); ++i) records.push_back(MakeRecord(set, name, i));
  return records;
}

// A name listed twice contributes its pericopes twice. With `exact` and a minimum of 0, titles
// that differ are kept too, with score 0, behind the equal ones.
std::vector<PericopeRecord> MatchTitleRecords(const PericopeSetTable& table, const std::vector<unicode::ustring>& names,
                                              const unicode::ustring& title, std::uint32_t maximum,
                                              std::uint32_t minimumScore, bool exact) {
  const std::u16string query = Lowered(title);
  const SimilarityBound bound(query);
  std::vector<TitleMatch> held;
  for (std::size_t position = 0; position < names.size(); ++position) {
    const auto found = table.find(names[position]);
    if (found == table.end()) continue;
    const PericopeSetRecord& set = found->second;
    for (std::uint32_t j = 0; j < set.data.count(); ++j) {
      const std::u16string candidate = Lowered(set.data.Title(j));
      if (!exact) {
        // Below the minimum, or no better than the last of a full list: it
        // would not be kept whatever its score.
        const std::int64_t most = bound.most(candidate.c_str());
        if (most < std::int64_t{minimumScore}) continue;
        // An equal score is no better, as it would go behind the last one held. The test for an
        // empty list is needed when `maximum` is 0, where back() would have no element to read.
        if (!held.empty() && held.size() >= maximum && most <= held.back().score) continue;
      }
      const std::int32_t score =
          exact ? (candidate == query ? 100 : 0) : StringSimilarity(candidate.c_str(), query.c_str());
      // Both sides are widened because a negative score compared as unsigned would look very
      // large.
      if (std::int64_t{score} < std::int64_t{minimumScore}) continue;
      // Going past equal scores keeps them in the order found. With 90, 80, 80 held, a new 80 gets
      // position 3, and a maximum of 3 drops it.
      std::size_t at = 0;
      while (at < held.size() && held[at].score >= score) ++at;
      if (at >= maximum) continue;
      held.insert(held.begin() + static_cast<std::ptrdiff_t>(at), TitleMatch{score, position, j});
      if (held.size() > maximum) held.pop_back();
    }
  }
  std::vector<PericopeRecord> records;
  records.reserve(held.size());
  // The lookups need no check, since only names found in the table above can have given a match.
  for (const TitleMatch& match : held)
    records.push_back(MakeRecord(table.find(names[match.listPosition])->second, names[match.listPosition], match.index));
  return records;
}

std::vector<PericopeRecord> FindReferenceRecords(const PericopeSetTable& table,
                                                 const std::vector<unicode::ustring>& names,
                                                 const unicode::ustring& reference, PericopeCompareCode code) {
  std::vector<PericopeRecord> records;
  std::vector<std::uint32_t> found;
  for (const unicode::ustring& name : names) {
    const auto set = table.find(name);
    if (set == table.end() || !set->second.index) continue;
    // Find appends, so without this the indexes of the previous set would be reported again under
    // this one.
    found.clear();
    set->second.index->Find(reference, code, found);
    for (std::uint32_t index : found) records.push_back(MakeRecord(set->second, set->first, index));
  }
  return records;
}

}  // namespace LibraryTools
