// The table behind "LibraryTools.QelSearchResultsReferenceGrid": the results
// of a finished search regrouped by reference, in the order of a data type's
// comparison; per reference and resource the article and the hits of its
// result. No resource is opened. Failures are thrown; entries made before a
// failure stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/unicode/ustring.h"

class IQelDataTypeCompare;
class IQelResourceSearchResults;
class IQelStrings;
class IUnknown;

namespace LibraryTools {

struct ReferenceEntry {
  unicode::ustring reference;
  // By position in the resource list; empty where that resource has no
  // result for the reference.
  std::vector<std::optional<unicode::ustring>> articles, hits;
};

class ReferenceGridTable {
 public:
  // `dataTypeManager` gives the comparison: with a data type its
  // IQelDataTypeImplementations' compare of that type, without one its own
  // IQelDataTypeCompare. True when the processing is complete.
  bool ProcessResults(IQelResourceSearchResults* results, IUnknown* dataTypeManager, const char16_t* dataType,
                      IQelStrings* filter);
  void Stop() noexcept { processing_ = false; }
  bool IsProcessing() const noexcept { return processing_; }

  const std::vector<unicode::ustring>& GetResourceIds() const noexcept { return resources_; }
  const std::vector<ReferenceEntry>& GetEntries() const noexcept { return entries_; }
  // Null when an index is out of range or the slot is empty.
  const unicode::ustring* GetArticle(std::size_t reference, std::size_t resource) const;
  // The hit tokens of the slot (runs of tabs skipped); none when out of range.
  std::vector<std::u16string_view> GetHits(std::size_t reference, std::size_t resource) const;

 private:
  void Place(IQelDataTypeCompare& compare, std::size_t resource, const char16_t* reference, const char16_t* article,
             const char16_t* hits);

  std::vector<ReferenceEntry> entries_;
  std::vector<unicode::ustring> resources_;
  bool processing_ = false;
};

}  // namespace LibraryTools
