// The bibliographic mappings of the metadata converter: a MARC 21 record to
// citation data and to a Dublin Core element list, and a Dublin Core list to
// citation data. MARC values come through the record's accessors (MARC-8
// decoded, cataloguing punctuation cut); each step cuts more as it needs.
//
// The sensitivity "basic" (found anywhere in the text) leaves out what only
// the full conversion from MARC gives: keywords, notes and abstract of the
// citation data; descriptions, publisher, date, type, identifiers, source
// and rights of the Dublin Core list.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/metadata/citation_record.h"
#include "tools/metadata/dublin_core_list.h"
#include "tools/metadata/marc_record.h"

namespace MetadataConverter {

// True when the text holds "basic"; null is the full conversion.
bool IsBasicSensitivity(const char16_t* sensitivity);

CitationRecord MapMarcToCitation(const MarcUtil::CMarcRecord& record, const char16_t* sensitivity);
DublinCoreList MapMarcToDublinCore(const MarcUtil::CMarcRecord& record, const char16_t* sensitivity);
// One element `name` per occurrence of `tag` whose value is not empty, made
// of the subfields whose codes `subfieldCodes` lists ("abnp"); a "-" before
// a code makes that subfield a heading subdivision, joined with "--"
// ("a-x-z"). Answers the number added; nothing for empty codes or an empty
// name.
int AddFromMarc(DublinCoreList& list, const MarcUtil::CMarcRecord& record, std::uint32_t tag,
                std::string_view subfieldCodes, std::u16string_view name);
// Names are taken as they are, not re-ordered.
CitationRecord MapDublinCoreToCitation(const DublinCoreList& list);

}  // namespace MetadataConverter
