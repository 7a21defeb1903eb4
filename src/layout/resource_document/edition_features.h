// What the edition of a title of the older format adds to its resource
// document, and what a resource document's active Bible data types give
// back to the title.
#pragma once

#include "core/xml/xml_dom.h"
#include "layout/resource_document/qel_resource_document.h"

class CTitle;

namespace HvrUtil {

// Adds the edition's sub-controls: "inline-strongs" (display) for the
// editions with inline Strong's numbers, "interlinear" (display) when the
// title has interlinear lines, "associated-word-target" (display, target
// HVR:NA26) for NASB95 and "auto-sync" (contents) for every title that is
// not a system title. Nothing when either argument is null.
void AddEditionControls(CTitle* title, QelUtil::CQelResourceDocument::SubControlMap* subControls);

// When the metadata lists an active data type whose name begins "bible",
// marks the title as having a Bible data type and, when the title has no
// reference map yet, takes the map named after the first such type's "+"
// (bible+nasb gives nasb). Nothing for a null title or metadata element.
void ReadActiveDataTypes(CTitle* title, const XmlDom::XmlElement& metadata);

}  // namespace HvrUtil
