// Runs arbitrary codes and operation texts through the Compare and CompareEx
// of every morphology compare.
//
// Input: one selector byte (low 3 bits pick the scheme, modulo seven), then
// UTF-8 texts separated by 0x01: left code, right code, operation. A missing
// text is passed as null. Anything that escapes, or a crash, is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/unicode/utf8.h"
#include "datatypes/morph/morph_compares.h"
#include "entry_points.h"

namespace {

using namespace DataTypeStockImpl;

std::unique_ptr<IQelDataTypeCompareEx> MakeCompare(unsigned scheme) {
  switch (scheme % 7) {
    case 0: return std::make_unique<CQelDataTypeAfMorphCompare>();
    case 1: return std::make_unique<CQelDataTypeFrMorphCompare>();
    case 2: return std::make_unique<CQelDataTypeJsMorphCompare>();
    case 3: return std::make_unique<CQelDataTypeWyqMorphCompare>();
    case 4: return std::make_unique<CQelDataTypeHvrMorphCompare>();
    case 5: return std::make_unique<CQelDataTypeMrMorphCompare>();
    default: return std::make_unique<CQelDataTypeSedraMorphCompare>();
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(morph_compare)(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::unique_ptr<IQelDataTypeCompareEx> compareEx = MakeCompare(data[0] & 7);
  auto* compare = dynamic_cast<IQelDataTypeCompare*>(compareEx.get());
  if (compare == nullptr) std::abort();

  std::vector<std::optional<unicode::ustring>> texts(3);
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t start = 0;
  for (auto& text : texts) {
    if (start > rest.size()) break;
    size_t end = rest.find('\x01', start);
    if (end == std::string_view::npos) end = rest.size();
    text = UTF8ToUString(rest.data() + start, end - start);
    start = end + 1;
  }
  auto pointer = [](const std::optional<unicode::ustring>& text) { return text ? text->c_str() : nullptr; };
  uint32_t relations = 0;
  if (compare->Compare(pointer(texts[0]), pointer(texts[1]), 0xFFFF, &relations) != S_OK) std::abort();
  if ((relations & ~0xFFFu) != 0) std::abort();
  const HRESULT holds = compareEx->CompareEx(pointer(texts[0]), pointer(texts[1]), pointer(texts[2]));
  if (holds != S_OK && holds != S_FALSE) std::abort();
  return 0;
}
