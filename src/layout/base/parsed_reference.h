// One reference a run carries (a field code, a hot-spot link, a mark, a
// picture, an annotation or an interlinear line), as the title's reference
// parser (title/parsed_references.h) collects it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/unicode/ustring.h"

class ITitle;

namespace HvrUtil {

struct ParsedReference {
  static constexpr std::uint32_t kNoSpan = 0xFFFFFFFFu;
  static constexpr std::uint16_t kPrimary = 0x1;
  static constexpr std::uint16_t kFromAnchor = 0x2;

  unicode::ustring type;          // data-type name, e.g. "strongs+h"
  unicode::ustring text;          // reference text in that data type
  std::uint32_t start = kNoSpan;  // span of the code that produced it
  std::uint32_t length = kNoSpan;
  std::int16_t language = 0;  // -1 never primary, -2 always primary
  std::uint16_t flags = 0;
  std::uint32_t fieldBits = 0;
  std::vector<unicode::ustring> fieldNames;

  // type "." text, e.g. "strongs+h.7225".
  unicode::ustring GetTypedReference() const;
  const unicode::ustring& GetDataType() const { return type; }
  const unicode::ustring& GetReferenceText() const { return text; }
  bool HasReferenceText() const { return !text.empty(); }
  bool IsPrimary() const { return (flags & kPrimary) != 0; }
  bool IsLocal() const { return (flags & kFromAnchor) == 0; }
  void GetSpan(std::uint32_t& outStart, std::uint32_t& outLength) const {
    outStart = start;
    outLength = length;
  }
  // The own field names joined by spaces, then the title's names of the
  // field bits (when a title is given).
  unicode::ustring GetFieldNames(ITitle* title) const;
};

}  // namespace HvrUtil
