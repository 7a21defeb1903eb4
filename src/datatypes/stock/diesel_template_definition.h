// The definition of a data type made of templates, read from its
// "parse-render-impl" element:
//
//   <parse-render-impl progid="…">
//     <data fieldmarker="^">                  first one; marker defaults to "^"
//       <render><template>…</template></render>   first of each
//       <parse>                                    first one
//         <start-template>regex</start-template>   paired by position with
//         <start-map>Diesel</start-map>            the maps; surplus ignored
//         <end-template/> <end-map/>               the same for a range's end
//       </parse>
//       <title-table name="books" form="short" xml:lang="en">   any number
//         <title num="1">Genesis</title>     num optional: else the index + 1
//       </title-table>
//     </data>
//   </parse-render-impl>
#pragma once

#include "core/xml/xml_dom.h"
#include "diesel/scheme/diesel_scheme.h"

namespace DataTypeStockImpl {

// The render output's field marker when the definition names none.
inline constexpr char16_t kDefaultFieldMarker = u'^';

// Fills scheme (start pairs, end pairs, render template, titles, in that
// order) and answers the field marker. A title whose "num" is not a whole
// number from 1 to CDieselScheme::kMaxTitleNumber is skipped and logged, as
// is a marker outside the Basic Multilingual Plane. XML errors pass to the
// caller.
char16_t ReadDieselTemplateDefinition(const XmlDom::XmlElement& element, CDieselScheme& scheme);

}  // namespace DataTypeStockImpl
