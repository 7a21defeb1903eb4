// Reading a search query document into a CQuery: its options, aliases and
// document level, the tree of query nodes built from expanded terms, and
// its constraint.
//
//   <qel-search-query>
//     <options><term-list/><document-level name="chapter"/></options>
//     <query type="vestamar">
//       <aliases><alias name="Words" xml:lang="en">Words of Jesus</alias></aliases>
//       <and><term id="a">God</term><terms><not-term type="reference">bible.1.1.1</not-term></terms></and>
//       <constraints><within terms="a b" max="20"/></constraints>
//     </query>
//   </qel-search-query>
//
// The nodes, "for-all" and "for-any" subtrees included, are read by
// CQuery::ParseNode, the constraint by CQueryConstraintReader. Documents
// come from pages: reading, expansion and optimization spend the query's
// budget, nodes nest at most CQuery::kMaxNodeDepth deep, and any failure
// leaves mode 0 with the query's error text.
#pragma once

#include <cstdint>

namespace XmlDom {
class XmlElement;
class XmlNode;
}  // namespace XmlDom

namespace SearchUtil {

class CQuery;
class CQueryOptions;

// Reads the document's root element ("qel-search-query", or a bare "query")
// into a freshly made query: 1 results, 2 term list, 0 failure (nothing is
// walked). Caller's options, when given, take the place of the document's.
// The auxiliary node names the index's term indexes and fields for
// CQuery::ResolveNames; it may be null. A "qel-xml" query element is
// rewritten in place first; the query keeps the root node and constraint.
std::uint32_t ParseXmlQuery(CQuery& query, const XmlDom::XmlElement& element, const CQueryOptions* options,
                            const XmlDom::XmlNode& auxiliary);

}  // namespace SearchUtil
