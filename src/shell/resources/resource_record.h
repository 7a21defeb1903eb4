// The front end's record of one resource file (`VResource`): its IDs,
// version, types, language, titles in display, sort and filter forms,
// subjects, authors, the data types it supports with their WordLink ratings,
// and the bytes of its metadata document. Made once from the file's
// "this.metadata.xml"; never changed afterwards, so any thread may read it.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_dom.h"
#include "frontend/searchui.h"
#include "frontend/shell.h"
#include "platform/script_value.h"

namespace shell {

using searchui::VResourceNormalizedStrings;

class VResource final : public Resource {
 public:
  // The metadata cache stores and restores every field.
  friend struct ResourceRecordArchive;

  // The record of the resource file at `path`, or null (the reason logged)
  // when the file's base name, lower-cased, is one of `ignoredNames`, the file
  // is not a readable resource container, its driver is not ours, or it has
  // no resource ID or no title.
  static std::shared_ptr<const VResource> initWithPath(const std::string& path,
                                                       const std::set<std::string>& ignoredNames);

  // Removes the leading run of punctuation (ICU's categories), keeping a
  // hyphen-minus and everything from the first other character on.
  static std::string stripPunctuation(std::string_view text);
  // The display, sort and filter strings of one metadata text; "|" splits the
  // display text from the sort source. The key string is left empty.
  static VResourceNormalizedStrings normalizeString(std::string_view text);

  // Text of the first node selected; empty when none or its text is empty.
  static std::string singleNodeText(const char* xpath, const XmlDom::XmlDocument& document);
  // Texts of the selected nodes in document order, empty ones left out.
  static std::vector<std::string> arrayNodeText(const char* xpath, const XmlDom::XmlDocument& document);

  const std::string& fullPathToFile() const override { return fullPathToFile_; }
  const std::string& resourceID() const override { return resourceID_; }
  const std::vector<std::string>& alternateResourceIDs() const { return alternateResourceIDs_; }
  const std::string& version() const override { return version_; }
  const std::vector<VResourceNormalizedStrings>& normalizedTitles() const override { return normalizedTitles_; }
  const std::vector<VResourceNormalizedStrings>& normalizedSubjects() const override { return normalizedSubjects_; }
  const std::vector<VResourceNormalizedStrings>& normalizedAuthors() const override { return normalizedAuthors_; }
  const VResourceNormalizedStrings& bestNormalizedTitle() const override { return bestNormalizedTitle_; }
  const std::string& preferredTitle() const override { return preferredTitle_; }
  const std::string& preferredSortTitle() const override { return preferredSortTitle_; }
  const std::string& preferredFilterTitle() const { return preferredFilterTitle_; }
  const std::string& preferredTitleWithAuthors() const { return preferredTitleWithAuthors_; }
  // Empty when the resource has no abbreviated title.
  const std::string& abbreviatedResourceTitle() const override { return abbreviatedResourceTitle_; }
  const std::vector<std::string>& resourceTypes() const override { return resourceTypes_; }
  const std::string& resourceLanguage() const { return resourceLanguage_; }
  const std::vector<VResourceDataType>& supportedDataTypes() const override { return supportedDataTypes_; }
  const std::string& metadataXML() const override { return metadataXML_; }
  bool available() const { return true; }

  bool hasResourceTypeWithPrefix(std::string_view prefix, bool searchAllTypes = true) const override;
  bool hasResourceTypeMatching(std::string_view type) const;
  // The first type; empty when there is none.
  std::string getFirstResourceType() const;
  // The metadata document parsed again; null when it does not parse.
  XmlDom::XmlDocument metadataDocument() const;

  const platform::ScriptClass& scriptClass() const override;

 private:
  VResource() = default;
  bool read(const std::string& path, const std::set<std::string>& ignoredNames);
  void readTitles(const XmlDom::XmlDocument& document);
  bool finishTitles(const std::string& path);
  void readDataTypes(const XmlDom::XmlDocument& document);

  std::string fullPathToFile_;
  std::string resourceID_;
  std::vector<std::string> alternateResourceIDs_;
  std::string version_;
  std::vector<VResourceNormalizedStrings> normalizedTitles_;
  std::vector<VResourceNormalizedStrings> normalizedSubjects_;
  std::vector<VResourceNormalizedStrings> normalizedAuthors_;
  VResourceNormalizedStrings bestNormalizedTitle_;
  std::string preferredTitle_;
  std::string preferredSortTitle_;
  std::string preferredFilterTitle_;
  std::string preferredTitleWithAuthors_;
  std::string abbreviatedResourceTitle_;
  std::vector<std::string> resourceTypes_;
  std::string resourceLanguage_;
  std::vector<VResourceDataType> supportedDataTypes_;
  std::string metadataXML_;

  // Working lists of the read, folded into the ones above.
  std::vector<VResourceNormalizedStrings> abbreviations_;
  std::size_t preferred_ = 0;
};

}  // namespace shell
