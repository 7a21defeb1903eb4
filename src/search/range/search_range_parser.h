// Reads the "range" of a query document: the resources to search, each with
// the reference lists that narrow the search inside it.
//
//   <range apply-to="result">
//     <resource resource-id="res.a"/>
//     <reference ref="Gen.1 Exod.2">
//       <resource resource-id="res.b"/>
//     </reference>
//   </range>
//
// A level with a "reference" child reads only that reference; nested
// references narrow, so a resource carries every list in force, outermost
// first. Each "resource-id" read goes to AddResource, which users may
// override; the default keeps the list below, one entry per identifier.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

namespace KardoRes {

using ReferenceList = std::vector<unicode::ustring>;
// The lists in force, outermost first.
using ReferenceStack = std::vector<ReferenceList>;

struct RangeEntry {
  unicode::ustring identifier;
  // Empty: the whole resource.
  std::vector<ReferenceList> referenceLists;
  std::uint32_t applyToResults = 0;
};

class CSearchRangeParserImpl {
 public:
  // References nest at most this deep; deeper ones are not read.
  static constexpr std::size_t kMaxDepth = 64;

  CSearchRangeParserImpl() = default;
  virtual ~CSearchRangeParserImpl() = default;
  CSearchRangeParserImpl(const CSearchRangeParserImpl&) = delete;
  CSearchRangeParserImpl& operator=(const CSearchRangeParserImpl&) = delete;

  // Reads the first "range" child of the query's root element. Adds to what
  // an earlier reading left.
  void ParseRange(const XmlDom::XmlElement& query);
  // Reads one range level with the lists in force. Null arguments: nothing.
  void ParseRangeElement(const XmlDom::XmlElement* element, ReferenceStack* stack);

  // Called once per "resource-id" read. The default enters the identifier
  // and answers whether it was new.
  virtual bool AddResource(const char16_t* identifier, const ReferenceStack* stack);

  std::uint32_t MentionCount() const { return mentionCount_; }
  bool AppliesToResults() const { return applyToResults_; }
  const std::vector<RangeEntry>& Resources() const { return resources_; }
  // Forgets every entry; for a user that reads another query.
  void ClearResources();

 private:
  void ParseLevel(const XmlDom::XmlElement& element, ReferenceStack& stack, std::size_t depth);

  std::uint32_t mentionCount_ = 0;
  bool applyToResults_ = false;
  std::vector<RangeEntry> resources_;
  std::set<unicode::ustring> seen_;
};

}  // namespace KardoRes
