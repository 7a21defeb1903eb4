// Parses arbitrary 16-bit text, language markers and control units included,
// as a query of the text query language and runs what parses over no title:
// the parse, the flattening, the written form, the cloning, the preparation
// and an evaluation that finds nothing. The first unit is the search's flag
// word; the rest, up to the first NUL, is the query.
#include <cstdint>
#include <string>

#include "entry_points.h"
#include "search/results/resource_results.h"
#include "search/state/kardo_search_state.h"
#include "search/textquery/search_node.h"
#include "search/textquery/text_query_search.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(text_query)(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 16384) return 0;
  const auto flags = static_cast<std::uint32_t>(data[0] | (data[1] << 8));
  std::u16string units;
  for (std::size_t i = 2; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    units += unit;
  }
  KardoRes::CTextQuerySearch runner;
  runner.SetFlags(flags);
  const std::int32_t code = runner.SetQuery(units.c_str(), static_cast<std::int32_t>(units.size()));
  if (code != 0) {
    if (code > 0 || runner.IsParsed() || runner.GetErrorColumn() < 0) __builtin_trap();
    return 0;
  }
  KardoRes::CSearchStack& list = runner.GetTitleSearch().GetParseList();
  if (list.GetSize() == 0 || !list.NodeAt(list.GetSize() - 1)->IsOperator()) __builtin_trap();
  KardoRes::CKardoSearchState state;
  KardoRes::ResourceResults results{unicode::ustring(u"fuzz")};
  runner.Search(nullptr, state, results);
  // The parse list stays for the next resource.
  runner.Search(nullptr, state, results);
  if (runner.GetTitleSearch().GetEvaluationList().GetSize() != 0) __builtin_trap();
  return 0;
}
