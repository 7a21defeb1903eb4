// `VMorphUtil`: the morphology data types and their languages, and which
// installed resources carry them. The menus ask it which morphological
// searches have something to search; the morphological search window fills
// its lists from it. Not visible to pages.
//
// The records are built at the first question that needs them, from the
// catalogue as it is then, and never again: a resource installed later
// counts from the next start. The examined resources are those of the types
// "text.analysis.morphology" and "text.analysis.lexeme". Main thread only.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/catalogue_lookup.h"
#include "core/xml/xml_dom.h"
#include "frontend/bridge.h"

namespace bridge {

class VMorphUtil final : public MorphUtil {
 public:
  // What one examined resource carries.
  struct Record {
    bool isBible = false;
    bool isParallelMorph = false;
    bool hasLemma = false;
    std::string language;
    // The linked morphology data types; those of Hebrew first unless the
    // resource is a parallel one.
    std::vector<std::string> morphDataTypes;
  };

  explicit VMorphUtil(CatalogueLookup catalogue = RegisteredCatalogue());

  // MorphUtil.
  std::vector<std::string> getDataTypes(const std::string& language) override;
  std::string getLanguageForDataType(const std::string& dataType) override;
  std::vector<std::string> getResourcesOfDataType(const std::string& dataType) override;
  bool isMorphBibleResource(const std::string& resourceID) override;

  std::vector<std::string> getDataTypesInUse() override;
  // The Bibles with morphology.
  std::vector<std::string> getBibleResources();
  std::vector<std::string> getMorphResources() override;
  std::optional<std::vector<std::string>> getDataTypesForResource(const std::string& resourceID) override;

  // The data types of the table whose language is `language`, in table
  // order; all of them for none.
  static std::vector<std::string> dataTypesOfLanguage(std::optional<std::string_view> language);
  // A resource's language from its metadata element: the one language
  // element's text, else the first that is not "en", else "".
  static std::string getLanguageFromResourceMetadataXML(const XmlDom::XmlNode& metadata);
  // The text as an XPath string literal.
  static std::string createXPathString(std::string_view text);
  // The record of one metadata document.
  static Record recordFromMetadata(const std::string& metadataXml);

 private:
  void constructData();
  const std::map<std::string, Record>& records();

  CatalogueLookup catalogue_;
  std::optional<std::map<std::string, Record>> mapData_;
  std::set<std::string> activeDataTypes_;
};

}  // namespace bridge
