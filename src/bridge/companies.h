// The publishers of the library (`VCompanies`, Application.Companies): every
// ".qelcmp" file at any depth below "Common/Companies" of the data root, read
// once when the object is made. A company file is a zlib block file holding a
// volume whose "Index.xml" is the company document (root "qel-company"); a
// file that cannot be read that way still counts, as a company without name
// that no lookup finds.
//
// Texts a page inserts as HTML (the "about" and contact texts) pass through
// the HTML sanitiser first. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/bridge.h"
#include "platform/script_value.h"

class VMetadata;

namespace XmlDom {
class XmlElement;
}

namespace bridge {

class VCompany final : public platform::ScriptHostObject {
 public:
  // Reads the file; what cannot be read is logged under "Companies".
  explicit VCompany(std::string path);

  const platform::ScriptClass& scriptClass() const override;

  // None for a file that could not be read.
  const std::optional<std::string>& name() const { return name_; }
  const std::string& pathToFile() const { return pathToFile_; }
  const std::shared_ptr<VMetadata>& metadataXML() const { return metadataXML_; }

  // The title of the language, else that of the first language that has
  // one; none without any title.
  std::optional<std::string> titleForLanguage(const std::string& language) const;
  // With prepare "yes", escaped for XML.
  std::optional<std::string> titleForLanguage(const std::string& language, const std::string& prepare) const;
  // The "about" element of exactly that language, its own tags included.
  std::optional<std::string> aboutForLanguage(const std::string& language) const;
  std::optional<std::string> contactForLanguage(const std::string& language) const;
  std::optional<std::string> newsForLanguage(const std::string& language) const;
  // Language to title, as the file gives them.
  const std::map<std::string, std::string>& titles() const { return titles_; }
  // "qelfile://<path>?<entry>", unescaped.
  std::string makeExternalPath(const std::string& entry) const;
  // The English titles compared without regard to case: <0, 0 or >0.
  int sortUsingEnglishTitle(const VCompany& other) const;

 private:
  using PerLanguage = std::map<std::string, std::string>;
  void buildMetadata(const XmlDom::XmlElement& root);

  std::optional<std::string> name_;
  std::string pathToFile_;
  std::shared_ptr<VMetadata> metadataXML_;
  PerLanguage titles_;
  PerLanguage abouts_;
  PerLanguage contacts_;
  PerLanguage news_;
};

class VCompanies final : public platform::ScriptHostObject {
 public:
  // Reads every company file below `folder`; a missing folder gives none.
  explicit VCompanies(const std::filesystem::path& folder);

  const platform::ScriptClass& scriptClass() const override;

  // "Common/Companies" of the data root.
  static std::filesystem::path defaultFolder();
  // The full paths of the folder's company files, in the order they are
  // read: by relative path, bytewise.
  static std::vector<std::string> companiesFolderContents(const std::filesystem::path& folder);

  const std::vector<std::shared_ptr<VCompany>>& companies() const { return companies_; }
  // The first company whose name is exactly `name`, or none.
  std::shared_ptr<VCompany> companyWithName(const std::string& name) const;
  std::vector<std::shared_ptr<VCompany>> companiesSortedByTitle() const;

 private:
  std::vector<std::shared_ptr<VCompany>> companies_;
};

// The companies as windows list them (frontend's Companies): the named ones
// only, since no lookup finds the others.
class CompanyList final : public Companies {
 public:
  explicit CompanyList(std::shared_ptr<VCompanies> companies) : companies_(std::move(companies)) {}
  std::vector<CompanyTitles> companiesSortedByTitle() const override;
  std::optional<CompanyTitles> companyWithName(const std::string& name) const override;

 private:
  std::shared_ptr<VCompanies> companies_;
};

}  // namespace bridge
