// The older query form, a "query" element of type "qel-xml" whose terms
// name their fields and whose distances are elements around two terms,
// rewritten in place into the current form ("vestamar"): fields and
// distances become constraints over term ids.
//
//   <query type="qel-xml">                  <query type="vestamar">
//     <near>                                  <and>
//       <term field="title">God</term>   ->     <term id="term">God</term>
//       <term>love</term>                       <term id="term_2">love</term>
//     </near>                                 </and>
//   </query>                                  <constraints><and>
//                                               <field terms="term" name="title"/>
//                                               <within terms="term term_2" unit="character" max="48"/>
//                                             </and></constraints>
//                                           </query>
#pragma once

namespace XmlDom {
class XmlElement;
}

namespace SearchUtil {

// Does nothing unless the element is a "query" of type "qel-xml". Terms
// without an id get "term", "term_2", "term_3", ..., each unused in the
// query, so that constraints never mistake one term for another.
void ConvertQelXmlQuery(XmlDom::XmlElement query);

}  // namespace SearchUtil
