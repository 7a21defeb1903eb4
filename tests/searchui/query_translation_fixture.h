// What the translation tests share: a data type manager with aliases, the
// translation of a hand-written parse tree, and the engine's reading of a
// translated query and what it finds over the toy index.
#pragma once

#include <map>
#include <set>
#include <string>

#include "core/xml/xml_dom.h"
#include "frontend/data_types.h"

namespace vestamar::test {

// Knows the data types "bible" (alias "Bible" in English, "Bibel" in German)
// and "strongs+h" (alias "hg"), and the references it is told.
class AliasDataTypes : public bridge::DataTypeManager {
 public:
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input,
                               const std::string& language) override;
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    return reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string& alias, const std::string& language) override;
  bool hasDataType(const std::string& name) override { return name == "bible" || name == "strongs+h"; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }

  // The languages the translation asked aliases in, in order.
  std::string aliasLanguages;
};

// The query element's XML for a parse tree written as XML, translated in
// English through `dataTypes`; "" for a null translation.
std::string TranslateTree(const std::string& tree, bridge::DataTypeManager& dataTypes);

// The engine's verdict on a translated query: "" when ParseXmlQuery reads it
// into a query of results, else its error text (or "mode <n>").
std::string EngineReading(const std::string& queryXml);
// The toy index's articles ("Gen.1", "John.3" …) the engine finds for a
// translated query; the engine must read it.
std::set<std::string> EngineArticles(const std::string& queryXml);

}  // namespace vestamar::test
