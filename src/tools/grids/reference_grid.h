// The table behind "LibraryTools.QelSearchResultsReferenceGrid": the results
// of a finished search regrouped by reference, in the order of a data type's
// comparison; per reference and resource the article, the hits and the term
// IDs of its result. No resource is opened. Failures are thrown; entries
// made before a failure stay. Processing may run in slices up to a deadline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/unicode/ustring.h"
#include "tools/grids/search_results_grid.h"

class IQelDataTypeCompare;
class IQelResourceSearchResults;
class IQelResourceSearchResultsEx;
class IQelStrings;
class IUnknown;

namespace LibraryTools {

struct ReferenceEntry {
  unicode::ustring reference;
  // By position in the resource list; empty where that resource has no
  // result for the reference.
  std::vector<std::optional<unicode::ustring>> articles, hits, termIds;
};

class ReferenceGridTable {
 public:
  // The relation bits of `mask` that hold from the listed reference (left)
  // to the new one (right): 0x20 equal, 0x40 the left sorts first.
  using Compare = std::function<std::uint32_t(const char16_t* left, const char16_t* right, std::uint32_t mask)>;

  ReferenceGridTable();
  ~ReferenceGridTable();
  ReferenceGridTable(const ReferenceGridTable&) = delete;
  ReferenceGridTable& operator=(const ReferenceGridTable&) = delete;

  // `dataTypeManager` gives the comparison: with a data type its
  // IQelDataTypeImplementations' compare of that type, without one its own
  // IQelDataTypeCompare. True when the processing is complete.
  bool ProcessResults(IQelResourceSearchResults* results, IUnknown* dataTypeManager, const char16_t* dataType,
                      IQelStrings* filter);
  // Starts over from the results with the comparison given, keeping only
  // the results at a reference equal to the first filter text when there is
  // one; processes nothing yet.
  void Begin(IQelResourceSearchResults* results, Compare compare, const char16_t* dataType,
             std::vector<unicode::ustring> filter = {});
  // Processes until done (true) or the deadline ends the slice (false).
  bool Continue(const ProcessingDeadline& deadline = std::nullopt);
  void Stop() noexcept;
  bool IsProcessing() const noexcept { return state_ != nullptr; }
  // Hits and term IDs split at every tab when read back (see GridRules).
  void SetSplitAtEveryTab(bool every) noexcept { splitAtEveryTab_ = every; }

  const std::vector<unicode::ustring>& GetResourceIds() const noexcept { return resources_; }
  const std::vector<ReferenceEntry>& GetEntries() const noexcept { return entries_; }
  // Null when an index is out of range or the slot is empty.
  const unicode::ustring* GetArticle(std::size_t reference, std::size_t resource) const;
  // The hit tokens of the slot; none when out of range or empty.
  std::vector<std::u16string_view> GetHits(std::size_t reference, std::size_t resource) const;
  // The term-ID groups of the slot, one per hit; none when out of range or empty.
  std::vector<std::u16string_view> GetTermIds(std::size_t reference, std::size_t resource) const;

 private:
  struct State;

  void Place(std::size_t resource, const char16_t* reference, const char16_t* article, const char16_t* hits,
             const char16_t* termIds);
  std::vector<std::u16string_view> Split(const std::vector<std::optional<unicode::ustring>> ReferenceEntry::*slots,
                                         std::size_t reference, std::size_t resource) const;

  std::vector<ReferenceEntry> entries_;
  std::vector<unicode::ustring> resources_;
  std::unique_ptr<State> state_;
  bool splitAtEveryTab_ = false;
};

}  // namespace LibraryTools
