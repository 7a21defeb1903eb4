// The citation data of one resource as the converter builds it: 25 texts
// addressed by index, written out as the "citation-data" document that the
// citation renderer reads, one "field" per non-empty text in index order:
//
//   <citation-data><field name="au">Smith, John</field><field name="yr">1998</field></citation-data>
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/xml/xml_dom.h"

namespace MetadataConverter {

// Indexes of the fields, named by their codes.
enum CitationField : int {
  kFo,
  kAu,
  kRo,
  kYr,
  kAt,
  kBt,
  kDe,
  kCt,
  kEd,
  kTr,
  kPl,
  kPr,
  kPg,
  kJr,
  kVo,
  kIs,
  kDm,
  kSr,
  kLc,
  kAb,
  kKw,
  kAp,
  kRf,
  kC1,
  kC2,
};

class CitationRecord {
 public:
  static constexpr int kFieldCount = 25;
  // Between the texts of a field that was appended to more than once.
  static constexpr std::u16string_view kSeparator = u"; ";

  // The code of a field ("fo" .. "c2"); empty outside the range.
  static std::string_view Code(int index);

  // Indexes outside the range are ignored.
  void Set(int index, std::u16string_view text);
  // Adds the separator first when the field is not empty; an empty text
  // adds nothing.
  void Append(int index, std::u16string_view text);
  // Empty outside the range.
  const std::u16string& Get(int index) const;

 private:
  std::array<std::u16string, kFieldCount> fields_;
};

// The "citation-data" root of a new document.
XmlDom::XmlElement WriteCitationData(const CitationRecord& record);

}  // namespace MetadataConverter
