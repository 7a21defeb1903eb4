// The metadata document of an older-format resource, which has none of its
// own: made from its title and the data types it carries.
#pragma once

#include <vector>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

class CTitle;

namespace QelUtil {
class CQelResourceDocument;
}

namespace HvrUtil {

// The "qel-resource" root of the written document; a null element when any
// step fails. `dataTypes` may be null (no data types at all).
XmlDom::XmlElement BuildResourceDocument(CTitle* title, const std::vector<unicode::ustring>* dataTypes);

// Dublin Core values of the title (creator, subject, types, abbreviation)
// and the document's title and sort title. Nothing for a null argument.
void AddDublinCoreFromTitle(CTitle* title, QelUtil::CQelResourceDocument* document);

}  // namespace HvrUtil
