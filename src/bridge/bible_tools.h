// `VBibleTools`: which Bible study tools the installed library supports (the
// resources with Strong's numbers; whether grammars, Bible visualizations
// and critical apparatuses are installed), the pages of the morphology data
// types' options, and the predefined Bible ranges. Pages see it as
// Application.BibleTools; the search windows through frontend's
// bridge::BibleTools.
//
// The configuration is "BibleTools/Index.xml" of the program's data (root
// "qel-user-interface"), read once when the object is made:
//
//   data/data-type-ui[@type][@path]     type -> <data folder>/<path>
//   data/agreement-ui[@type][@path]     type -> <data folder>/<path>
//   data/strongs-resources/res[@id]     always counted when installed
//   data/grammar-resources/res[@id]     always counted when installed
//   data/bible-ranges/*[@ref]           the element's text is the title
//
// A missing, unreadable or broken file is logged (facility "BibleTools") and
// leaves every map and list empty. The four resource lists are computed from
// the catalogue at their first use, sorted by sort title (case-blind), and
// never again: what is installed later counts from the next start.
// Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bridge/catalogue_lookup.h"
#include "frontend/bridge.h"
#include "platform/script_value.h"

namespace bridge {

class VBibleTools final : public platform::ScriptHostObject, public BibleTools {
 public:
  // Reads `dataFolder`/BibleTools/Index.xml.
  VBibleTools(const std::filesystem::path& dataFolder, CatalogueLookup catalogue);
  // Over the program's data and the registered catalogue.
  VBibleTools();

  const platform::ScriptClass& scriptClass() const override;

  std::vector<std::string> strongsResources();
  std::vector<std::string> grammarResources();
  std::vector<std::string> visualizationResources();
  std::vector<std::string> criticalApparatusResources();
  bool resourceHasStrongsNumbers(const std::string& resourceID);
  bool hasGrammarResources() { return !grammarResources().empty(); }
  bool hasVisualizationResources() { return !visualizationResources().empty(); }
  bool hasCriticalApparatusResources() { return !criticalApparatusResources().empty(); }

  // The IDs in the order of their resources' sort titles, case-blind; an ID
  // the catalogue lacks compares equal to every other.
  static std::vector<std::string> sortedBySortTitle(std::vector<std::string> ids,
                                                    const shell::ResourceManager& catalogue);

  // BibleTools.
  std::vector<BibleRange> bibleRanges() const override { return bibleRanges_; }
  std::map<std::string, std::string> morphDataTypeToUIMap() const override { return morphDataTypeToUIMap_; }
  std::map<std::string, std::string> morphDataTypeToAgreementUIMap() const override {
    return morphDataTypeToAgreementUIMap_;
  }

 private:
  void readIndex(const std::filesystem::path& dataFolder);
  // Every installed resource with a type beginning with the prefix, after
  // the listed IDs that are installed.
  std::vector<std::string> resourcesOfTypes(const std::vector<std::string>& listed, const char* typePrefix);
  std::vector<std::string> computeStrongsResources();

  CatalogueLookup catalogue_;
  std::vector<std::string> strongsResourcesHack_;
  std::vector<std::string> grammarResourcesHack_;
  std::map<std::string, std::string> morphDataTypeToUIMap_;
  std::map<std::string, std::string> morphDataTypeToAgreementUIMap_;
  std::vector<BibleRange> bibleRanges_;
  std::optional<std::vector<std::string>> strongsResources_;
  std::optional<std::vector<std::string>> grammarResources_;
  std::optional<std::vector<std::string>> visualizationResources_;
  std::optional<std::vector<std::string>> criticalApparatusResources_;
};

}  // namespace bridge
