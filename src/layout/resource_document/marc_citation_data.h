// Citation data ("citation-qel") of a resource made from its MARC record by
// the metadata converter and tagged with the title's language: from the
// base64 record of a metadata document, or from the record in the title.
// Each answer is a new element on the root of its own document, or null.
#pragma once

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

class CTitle;
class IQelMetadataConverter;

namespace HvrUtil {

// Where the converter comes from: null makes one by its ProgID.

// From the text of the metadata's "marc-record" whose "scheme" is "base64";
// null for a null metadata element, no such record, or no conversion.
XmlDom::XmlElement MetadataCitationData(CTitle* title, const XmlDom::XmlElement& metadata,
                                        IQelMetadataConverter* converter = nullptr);

// From the title's own MARC record; null when it has none.
XmlDom::XmlElement TitleCitationData(CTitle* title, IQelMetadataConverter* converter = nullptr);

// Converts the MARC text ("usmarc-base64" or "usmarc") to "citation-qel"
// with the sensitivity "long" and sets the element's xml:lang to the
// title's language tag when there is one. Null for a null title, a null or
// empty text, a converter that cannot be made or answers anything but
// S_OK (a partial result is freed), or any failure on the way; nothing is
// thrown.
XmlDom::XmlElement CitationDataFromMarc(CTitle* title, const char16_t* marc, bool base64,
                                        IQelMetadataConverter* converter = nullptr);

}  // namespace HvrUtil
