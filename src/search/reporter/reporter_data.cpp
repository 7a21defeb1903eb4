// The array answers of the reporter: the resources with results, the counts
// of one, and named data for a window of one resource's results.
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "indexes/position/position_string.h"
#include "search/reporter/result_data_names.h"
#include "search/reporter/result_ranges.h"
#include "search/reporter/search_results_reporter.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"
#include "text/richtext/escape_xml.h"

namespace KardoRes {
namespace {

unicode::ustring Decimal(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  return UTF8ToUString(digits.data(), digits.size());
}

unicode::ustring PositionText(std::uint32_t article, std::uint32_t offset, std::uint32_t length) {
  return HvrUtil::CPositionString(nullptr, article, offset, length).Format(true);
}

// The window of hits a "hits:" or "term-ids:" item names; all by default.
reporter::ResultRange HitWindow(const reporter::DataItem& item, std::uint32_t count) {
  // Needs a count of at least 1, since 0 - 1 would wrap to the largest unsigned value;
  // GetResultData leaves the case before calling when there are no hits.
  const reporter::ResultRange all{0, count - 1};
  return item.hasParameter ? reporter::ParseResultRange(item.parameter.view(), all) : all;
}

}  // namespace

void CKardoSearchResultsReporter::ListResultResources(std::uint32_t* count, char16_t*** identifiers) const {
  if (count == nullptr || identifiers == nullptr) return;
  std::vector<const unicode::ustring*> names;
  if (termListMode_) {
    // A missing collection is treated like an empty one. The names are only pointed at, so the
    // collections must not change until the texts are made below.
    for (std::uint32_t n = 0; terms_ != nullptr && n < terms_->Count(); ++n) names.push_back(&terms_->At(n)->GetIdentifier());
  } else {
    for (std::uint32_t n = 0; results_ != nullptr && n < results_->Count(); ++n) {
      names.push_back(&results_->At(n)->GetIdentifier());
    }
  }
  // With nothing to list, both outputs stay as the caller set them, so the caller has to
  // initialise them.
  if (names.empty()) return;
  WideStrResultBuilder made;
  const char16_t** list = made.list(names.size());
  for (std::size_t n = 0; n < names.size(); ++n) list[n] = made.text(names[n]->view());
  // Comes after the last text is made, so the caller's pointer and count are written only for a
  // complete list.
  made.handOut();
  *identifiers = const_cast<char16_t**>(list);
  *count = static_cast<std::uint32_t>(names.size());
}

void CKardoSearchResultsReporter::GetResourceCounts(const unicode::ustring& identifier, std::uint32_t* resultCount,
                                                    std::uint32_t* hitCount) const {
  const ResourceResults* record = results_ != nullptr ? results_->Find(identifier) : nullptr;
  // An unknown identifier leaves both counts untouched rather than setting them to 0.
  if (record == nullptr) return;
  if (resultCount != nullptr) *resultCount = record->GetResultCount();
  if (hitCount != nullptr) *hitCount = record->GetHitCount();
}

// Fills a table with one row per result and one column per name. The caller provides resultCount
// times nameCount slots and presets them, because a slot without a value is never written.
void CKardoSearchResultsReporter::GetResultData(const unicode::ustring& identifier, std::uint32_t nameCount,
                                                const char16_t* const* names, std::uint32_t first,
                                                std::uint32_t resultCount, char16_t** values) {
  if (values == nullptr || (nameCount != 0 && names == nullptr)) return;
  ResourceResults* record = results_ != nullptr ? results_->Find(identifier) : nullptr;
  if (record == nullptr) return;
  // The names are the same for every row, so they are parsed once up front. A null name is parsed
  // as empty text and still keeps its column.
  std::vector<reporter::DataItem> items;
  items.reserve(nameCount);
  for (std::uint32_t n = 0; n < nameCount; ++n) {
    items.push_back(reporter::ParseDataName(names[n] != nullptr ? std::u16string_view(names[n]) : std::u16string_view()));
  }
  const std::vector<SearchResult*>& ordered = record->OrderedResults();
  for (std::uint64_t row = 0; row < resultCount; ++row) {
    // Added in 64 bits, so a large first index can't wrap round to the early results. Rows past
    // the last result are left alone.
    const std::uint64_t k = first + row;
    if (k >= ordered.size()) break;
    SearchResult& result = *ordered[k];
    for (std::uint32_t n = 0; n < nameCount; ++n) {
      const reporter::DataItem& item = items[n];
      unicode::ustring value;
      switch (item.kind) {
        case reporter::DataKind::kArticle:
          value = PositionText(result.article, result.offset, 0);
          break;
        case reporter::DataKind::kScore:
          // Without sorting the slot stays unset, which differs from a score of "0".
          if (record->GetSort()) value = Decimal(result.score);
          break;
        case reporter::DataKind::kTitle: {
          const TitleText title = RenderTitle(*record, result);
          if (title.markup.empty()) break;
          if (title.language.empty()) {
            value = title.markup;
            break;
          }
          // The language is escaped because it stands inside a quoted attribute; the title is
          // already markup and goes in as it is.
          value = u"<span xml:lang='";
          value.append(EscapeXmlAttribute(title.language).view());
          value.append(u"'>");
          value.append(title.markup.view());
          value.append(u"</span>");
          break;
        }
        case reporter::DataKind::kReference: {
          std::vector<unicode::ustring> found = RenderReferences(*record, result, item.parameter);
          // A slot holds one reference, so only the first one found is used.
          if (!found.empty()) value = std::move(found.front());
          break;
        }
        case reporter::DataKind::kHitCount:
          value = Decimal(result.hitCount);
          break;
        case reporter::DataKind::kHits:
        case reporter::DataKind::kTermIds: {
          const std::uint32_t hitCount = static_cast<std::uint32_t>(result.hits.size());
          if (hitCount == 0) break;
          const reporter::ResultRange window = HitWindow(item, hitCount);
          // Both ends of the window are included, and the second test stops at the last hit. With
          // 5 hits, a window from 3 to 9 gives hits 3 and 4.
          for (std::uint64_t h = window.start; h <= window.end && h < hitCount; ++h) {
            // The tab is written even when a hit has no term ids, so the nth piece still belongs
            // to the nth hit of the window.
            if (h != window.start) value.push_back(u'\t');
            const SearchResultHit& hit = result.hits[h];
            if (item.kind == reporter::DataKind::kHits) {
              value.append(PositionText(hit.article, hit.offset, hit.length).view());
            } else {
              const std::string ids = TermIdsText(hit);
              value.append(UTF8ToUString(ids.data(), ids.size()).view());
            }
          }
          break;
        }
        case reporter::DataKind::kNone:
          break;
      }
      // Leaves the slot as the caller preset it, so missing data can be told from a text.
      if (value.empty()) continue;
      // Rows lie one after another: with 3 names, row 2 and name 1 give slot 2 * 3 + 1 = 7. Rows
      // count from the first requested result, not from the start of the ordered list.
      char16_t*& slot = values[row * nameCount + n];
      slot = WideStrDupOrThrow(value.c_str());
    }
  }
}

}  // namespace KardoRes
