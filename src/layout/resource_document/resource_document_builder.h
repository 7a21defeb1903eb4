// The metadata document of an older-format resource, which has none of its
// own: made from its title and the data types it carries.
#pragma once

#include <vector>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

class CTitle;
class IQelMetadataConverter;

namespace QelUtil {
class CQelResourceDocument;
}

namespace HvrUtil {

// The "qel-resource" root of the written document; a null element when any
// step fails. `dataTypes` may be null (no data types at all). `converter`
// turns a MARC record into Dublin Core values; null makes one by its ProgID.
XmlDom::XmlElement BuildResourceDocument(CTitle* title, const std::vector<unicode::ustring>* dataTypes,
                                         IQelMetadataConverter* converter = nullptr);

// Dublin Core values of the title (its MARC record's, then creator,
// subject, types and abbreviation where those gave none) and the
// document's title and sort title. Nothing for a null argument; failures
// of the converter component or the XML layer propagate.
void AddDublinCoreFromTitle(CTitle* title, QelUtil::CQelResourceDocument* document,
                            IQelMetadataConverter* converter = nullptr);

}  // namespace HvrUtil
