// The standard titles, aliases and descriptions (English and German) of
// well-known text fields, given to the "field" elements of a resource
// document's metadata: the last step of building the document from a title.
#pragma once

#include "core/xml/xml_dom.h"

class CTitle;

namespace HvrUtil {

// With a "fields" element: each named field gets what the built-in
// descriptions have and it lacks. Without one: a Bible title (Bible word
// indexes) gets "bible", one with indexes in an original language gets
// "lemma", in a new "fields" element; other titles get nothing. Nothing for
// a null argument; XML layer failures propagate.
void AddStandardFieldDescriptions(CTitle* title, const XmlDom::XmlElement& metadata);

// The two built-in metadata documents, parsed anew on each call: fields of
// Bible text, and the other fields with the topic indexes.
XmlDom::XmlDocument BibleFieldDescriptions();
XmlDom::XmlDocument OtherFieldDescriptions();

}  // namespace HvrUtil
