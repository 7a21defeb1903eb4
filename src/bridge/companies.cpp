/*
 * Loads company files into memory and answers script calls and window lists from what was loaded.
 * Constructing VCompanies lists the folder and makes one VCompany per path. Each VCompany reads,
 * parses and sorts its document into per-language maps in its constructor, so later lookups touch
 * no file. The method and property tables bind script names to those lookups. CompanyList sits on
 * the same objects and hands out names with titles, leaving out companies whose name is missing or
 * empty.
 */
#include "bridge/companies.h"

#include <strings.h>

#include <algorithm>
#include <climits>

#include "bridge/html_sanitizer.h"
#include "bridge/script_results.h"
#include "bridge/script_text.h"
#include "bridge/script_util.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_metadata.h"
#include "core/xml/xml_dom.h"
#include "files/dtp/library_document.h"
#include "platform/folders.h"
#include "text/richtext/escape_xml.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace {

constexpr const char* kCompaniesFacility = "Companies";
constexpr const char* kExtension = ".qelcmp";

void LogError(const std::string& message) {
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, kCompaniesFacility, message);
}

// The cast is unchecked. It holds because only VCompany::scriptClass() returns the table whose
// handlers call this.
VCompany& CompanyOf(ScriptHostObject& self) { return static_cast<VCompany&>(self); }

const ScriptMethod kCompanyMethods[] = {
    {"Title", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return TextOrNull(CompanyOf(self).titleForLanguage(script::OptionalText(arguments, 0)));
     }},
    {"Title2", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       return TextOrNull(
           CompanyOf(self).titleForLanguage(script::OptionalText(arguments, 0), script::OptionalText(arguments, 1)));
     }},
    {"GetDescription", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return TextOrNull(CompanyOf(self).aboutForLanguage(script::OptionalText(arguments, 0)));
     }},
    {"MakeExternalPath", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::string(CompanyOf(self).makeExternalPath(script::OptionalText(arguments, 0)));
     }},
};
const ScriptProperty kCompanyProperties[] = {
    {"Name", [](ScriptHostObject& self) { return TextOrNull(CompanyOf(self).name()); }},
    {"Metadata",
     [](ScriptHostObject& self) {
       // The pointer is null when the file could not be read. It is set before the root element is
       // checked, so a document with another root can have metadata here and still no name.
       const auto& metadata = CompanyOf(self).metadataXML();
       return metadata ? ScriptValue::hostObject(metadata) : ScriptValue::null();
     }},
};
const ScriptClass kCompanyClass{"VCompany", kCompanyMethods, kCompanyProperties};

const ScriptMethod kCompaniesMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       auto company = static_cast<VCompanies&>(self).companyWithName(script::OptionalText(arguments, 0));
       return company ? ScriptValue::hostObject(std::move(company)) : ScriptValue::null();
     }},
};
const ScriptClass kCompaniesClass{"VCompanies", kCompaniesMethods, {}};

// A null engine string becomes "", so callers can compare or store the result without a null test
// of their own.
std::string Text(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : std::string(text.chars()); }

std::string AttributeText(const XmlDom::XmlElement& element, const char* name) {
  return Text(element.GetAttribute(name));
}

// An element's XML on its way into a page: its content through the HTML
// sanitiser. The wrapper of our own documents ("about", "contact") stays,
// rebuilt with its language only; any other wrapper is sanitised with the
// rest, so an element named "script" cannot come through as one.
std::string PageSafeXml(const XmlDom::XmlElement& element) {
  const std::string tag = Text(element.GetTagName());
  if (tag != "about" && tag != "contact") return SanitizeHtml(Text(element.GetXml()));
  std::string inner;
  // Serialising the children instead of the element leaves the wrapper's own attributes behind.
  // For example, <about lang="en" class="x">Hi</about> becomes <about lang="en">, the sanitised
  // "Hi" and </about>.
  for (XmlDom::XmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling())
    inner += Text(child.GetXml());
  std::string open = "<" + tag;
  // The language is joined on outside the sanitised part, so it has to be escaped here. An element
  // without the attribute gets none, not an empty one.
  if (element.HasAttribute("lang"))
    open += " lang=\"" + ScriptString(EscapeXmlAttribute(EngineString(AttributeText(element, "lang")))) + "\"";
  return open + ">" + SanitizeHtml(inner) + "</" + tag + ">";
}

// Matches the language exactly. No value means the table has no entry, which stays distinct from
// an entry holding "".
std::optional<std::string> Lookup(const std::map<std::string, std::string>& table, const std::string& language) {
  const auto found = table.find(language);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

}  // namespace

// ---- VCompany

VCompany::VCompany(std::string path) : pathToFile_(std::move(path)) {
  const dtp::LibraryDocument read = dtp::ReadLibraryDocument(pathToFile_, dtp::PlainXml::kRefused);
  // Each early return from here on leaves name_ without a value and the language tables empty. The
  // object remains usable, and an absent name compares unequal to every string, "" included.
  if (!read.ok()) {
    const std::string reason =
        read.failure == dtp::LibraryDocument::Failure::kUnrecognised
            ? "unrecognized signature (" + std::to_string(dtp::SignedSignature(read.signature)) + ")"
            : read.reason;
    LogError("VCompany could not read " + pathToFile_ + ": " + reason);
    return;
  }
  metadataXML_ = VMetadata::fromXmlData(read.bytes);
  const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(read.bytes.data(), static_cast<int>(read.bytes.size()));
  // An unparsable document and one without a root element both end as a null root, so the single
  // test below covers them.
  const XmlDom::XmlElement root = document.IsNull() ? XmlDom::XmlElement() : document.GetDocumentElement();
  if (root.IsNull()) {
    LogError("VCompany could not parse the document of " + pathToFile_);
    return;
  }
  if (Text(root.GetTagName()) != "qel-company") {
    LogError("VCompany found no qel-company document in " + pathToFile_);
    return;
  }
  // From here name_ holds a value even if the attribute is missing: it is then "", not absent.
  // Code that wants named companies must test for both.
  name_ = AttributeText(root, "name");
  buildMetadata(root);
}

void VCompany::buildMetadata(const XmlDom::XmlElement& root) {
  const XmlDom::XmlElement metadata = root.FindChildElement("metadata");
  if (metadata.IsNull()) return;
  // A second entry of the same kind and language replaces the first. An entry without "lang" is
  // stored under "", which sorts before every other key.
  for (XmlDom::XmlNode node = metadata.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    if (node.GetNodeType() != 1) continue;  // elements only
    const XmlDom::XmlElement entry(node);
    const std::string kind = Text(entry.GetTagName());
    const std::string language = AttributeText(entry, "lang");
    if (kind == "title") {
      titles_[language] = Text(entry.GetText());
    } else if (kind == "about") {
      abouts_[language] = PageSafeXml(entry);
    } else if (kind == "contact-list") {
      for (XmlDom::XmlNode contact = entry.GetFirstChild(); !contact.IsNull(); contact = contact.GetNextSibling()) {
        if (contact.GetNodeType() != 1) continue;
        const XmlDom::XmlElement element(contact);
        // The key is the language of the contact itself, not that of the enclosing list.
        contacts_[AttributeText(element, "lang")] = PageSafeXml(element);
      }
    } else if (kind == "news") {
      news_[language] = AttributeText(entry, "url");
    }
  }
}

const ScriptClass& VCompany::scriptClass() const { return kCompanyClass; }

// The fallback is the smallest key in the map, not the first title in the file. With titles for
// "fr" and "de", asking for "en" gives the "de" one, and a title stored without a language wins
// over both.
std::optional<std::string> VCompany::titleForLanguage(const std::string& language) const {
  if (auto title = Lookup(titles_, language)) return title;
  if (titles_.empty()) return std::nullopt;
  return titles_.begin()->second;
}

std::optional<std::string> VCompany::titleForLanguage(const std::string& language, const std::string& prepare) const {
  std::optional<std::string> title = titleForLanguage(language);
  if (title && prepare == "yes") return PrepareTextForXML(*title);
  return title;
}

std::optional<std::string> VCompany::aboutForLanguage(const std::string& language) const {
  return Lookup(abouts_, language);
}

std::optional<std::string> VCompany::contactForLanguage(const std::string& language) const {
  return Lookup(contacts_, language);
}

std::optional<std::string> VCompany::newsForLanguage(const std::string& language) const {
  return Lookup(news_, language);
}

std::string VCompany::makeExternalPath(const std::string& entry) const {
  return "qelfile://" + pathToFile_ + "?" + entry;
}

// A company without an English title is compared by its fallback title. One without any title
// counts as "" and so sorts ahead of the titled ones.
int VCompany::sortUsingEnglishTitle(const VCompany& other) const {
  const std::string mine = titleForLanguage("en").value_or("");
  const std::string theirs = other.titleForLanguage("en").value_or("");
  return strcasecmp(mine.c_str(), theirs.c_str());
}

// ---- VCompanies

VCompanies::VCompanies(const std::filesystem::path& folder) {
  const std::vector<std::string> paths = companiesFolderContents(folder);
  // This sets capacity only; the list still holds exactly one company per path, unreadable files
  // included.
  companies_.reserve(std::max<std::size_t>(paths.size(), 100));
  for (const std::string& path : paths) companies_.push_back(std::make_shared<VCompany>(path));
}

const ScriptClass& VCompanies::scriptClass() const { return kCompaniesClass; }

std::filesystem::path VCompanies::defaultFolder() { return platform::Folders::dataRoot() / "Common" / "Companies"; }

std::vector<std::string> VCompanies::companiesFolderContents(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> relative;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return {};
  // Passing the error code makes a failed step end the loop instead of throwing. The paths
  // gathered up to then are kept and returned.
  for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error), end;
       !error && entry != end; entry.increment(error)) {
    if (entry->path().extension() == kExtension) relative.push_back(entry->path().lexically_relative(folder));
  }
  if (error) LogError("VCompanies could not list " + folder.string() + ": " + error.message());
  // Directory iteration has no guaranteed order, and this order decides which of two companies
  // with the same name is found. Comparing strings differs from comparing paths by component:
  // "a-b/x" comes before "a/x" because '-' is less than '/'.
  std::sort(relative.begin(), relative.end(),
            [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
  std::vector<std::string> paths;
  paths.reserve(relative.size());
  for (const fs::path& path : relative) paths.push_back((folder / path).string());
  return paths;
}

std::shared_ptr<VCompany> VCompanies::companyWithName(const std::string& name) const {
  for (const auto& company : companies_) {
    if (company->name() == name) return company;
  }
  return nullptr;
}

std::vector<std::shared_ptr<VCompany>> VCompanies::companiesSortedByTitle() const {
  // Sorts a copy of the pointers, so companies_ stays in path order for companyWithName. The
  // stable sort keeps that order among equal titles.
  std::vector<std::shared_ptr<VCompany>> sorted = companies_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a->sortUsingEnglishTitle(*b) < 0; });
  return sorted;
}

// ---- CompanyList

namespace {

// Both callers pass a company that has a name, so the "" is only a formal default.
CompanyTitles TitlesOf(const VCompany& company) { return {company.name().value_or(""), company.titles()}; }

}  // namespace

std::vector<CompanyTitles> CompanyList::companiesSortedByTitle() const {
  std::vector<CompanyTitles> list;
  if (!companies_) return list;
  for (const auto& company : companies_->companiesSortedByTitle())
    if (company->name() && !company->name()->empty()) list.push_back(TitlesOf(*company));
  return list;
}

std::optional<CompanyTitles> CompanyList::companyWithName(const std::string& name) const {
  std::shared_ptr<VCompany> company = companies_ ? companies_->companyWithName(name) : nullptr;
  // An empty name is refused because a company document without a name attribute carries "" and
  // would otherwise match.
  if (!company || name.empty()) return std::nullopt;
  return TitlesOf(*company);
}

}  // namespace bridge
