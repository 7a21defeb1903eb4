/*
 * Builds the tables of known data types, either from the definition documents or from a saved
 * cache, and answers lookups on them. SetFileManager has to come first: it sets the cache path,
 * tries LoadCache, and falls back to RefreshDataTypes, which passes each catalogued file to
 * ReadDefinitionFile and ends in WriteCache. The change stamp travels with the tables: it is saved
 * in the cache, checked on loading, and compared again by ReloadIfStale. Path and title lookups
 * read the tables in memory, whereas GetDataTypeDocument opens and parses the file on each call.
 */
#include "datatypes/manager/data_type_definitions.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>

#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "core/time/iso8601.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_lang.h"
#include "datatypes/manager/data_type_log.h"
#include "datatypes/manager/definition_cache.h"
#include "diesel/xml/template_xml.h"
#include "files/dtp/data_type_file.h"
#include "files/xml/parse_xml_file.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/folders.h"

namespace DataTypeManager {
namespace {

constexpr const char* kRootName = "qel-data-type";
constexpr const char* kCacheFileName = "DataTypeManagerCache.txt";
// A cache is a few hundred kilobytes for a large library; a file far beyond
// that is not one of ours.
constexpr std::uintmax_t kLargestCacheFile = 64u << 20;

using detail::LogText;

// The view points into a temporary that lives only to the end of the expression, hence the copy
// into a string of its own.
std::u16string AttributeText(const XmlDom::XmlElement& element, const char* name) {
  return std::u16string(XmlStringToText(element.GetAttribute(name)).view());
}

// The element children of `parent` with the tag name, in document order.
std::vector<XmlDom::XmlElement> ChildElements(const XmlDom::XmlNode& parent, const char* name) {
  std::vector<XmlDom::XmlElement> children;
  for (XmlDom::XmlNode node = parent.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    // Text and comment nodes between the elements are skipped, and deeper descendants are not
    // visited.
    if (node.GetNodeType() == XmlDom::kElementNode && node.GetNodeName() == name) children.emplace_back(node);
  }
  return children;
}

// The whole content of a cache file that is no larger than any cache of
// ours; nullopt when it cannot be read.
std::optional<std::string> ReadCacheText(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // The size is checked before anything is read, so an oversized file is never brought into
  // memory. A file of exactly 64 << 20 = 67108864 bytes is still accepted.
  if (error || size > kLargestCacheFile) return std::nullopt;
  // Binary mode keeps the bytes as stored. WriteCache compares them with newly made text, and a
  // translated line end would upset that comparison.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

// Returns the whole text that FormatIsoDateTime gives for the stamp, not just a year.
std::string StampYear(std::int32_t stamp) {
  const unicode::ustring year = FormatIsoDateTime(stamp, 0);
  return LogText(std::u16string_view(year.c_str(), year.size()));
}

}  // namespace

CDataTypeDefinitions::CDataTypeDefinitions() : category_(u"DataTypes") {}

// fileManager_ must not be null here; both callers test it first.
std::int32_t CDataTypeDefinitions::CategoryStamp() const {
  std::int32_t stamp = 0;
  ThrowIfFailed(fileManager_->GetLastChangeTime(category_.c_str(), &stamp));
  return stamp;
}

void CDataTypeDefinitions::SetFileManager(IUnknown* fileManager) {
  // An object without the interface becomes null and is treated like no file manager. Only the
  // plain pointer is stored and no reference is taken here, so the object has to stay alive while
  // it is in use.
  fileManager_ = fileManager ? dynamic_cast<IQelFileManager*>(fileManager) : nullptr;
  if (initialised_) return;
  const std::int32_t stamp = fileManager_ ? CategoryStamp() : 0;
  // Must be set before LoadCache and RefreshDataTypes, since an empty path makes both loading and
  // saving give up.
  cachePath_ = platform::Folders::caches() / kCacheFileName;
  if (!LoadCache(stamp)) {
    RefreshDataTypes();
    // Reads back what the refresh has just saved. If that cache is refused, for example because it
    // has too few entries, LoadCache leaves the tables alone and the ones just built stay in use.
    LoadCache(stamp);
  }
  // Set last, so that if a stamp or file query throws, the next call goes through the whole set-up
  // again.
  initialised_ = true;
}

// A file that cannot be opened or parsed ends as a null element instead of an exception, so one
// bad document does not stop RefreshDataTypes from reading the rest.
XmlDom::XmlElement CDataTypeDefinitions::GetDataTypeDocument(const std::u16string& name,
                                                             const std::u16string& path) const {
  XmlDom::XmlElement root;
  try {
    DataTypeFile file(LogText(path).c_str());
    XmlDom::XmlDocument document = ParseWholeDataDocument(file.mainEntry());
    if (!document.IsNull()) root = document.GetDocumentElement();
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about the document, so it is passed on and not reported
    // as an unreadable file.
    throw;
  } catch (...) {
    root = XmlDom::XmlElement();
  }
  if (root.IsNull()) {
    LOGLIB_EVENT("DataTypeManager", " DataTypeImplError reading data type document for " << LogText(name) << " ("
                                                                                     << LogText(path) << ")");
    return root;
  }
  if (root.GetTagName() != kRootName) {
    DATATYPE_TRACE("DataTypeImpl Data type document " << LogText(name) << " has root element "
                                                      << root.GetTagName().chars() << " (should be qel-data-type ");
    return XmlDom::XmlElement();
  }
  return root;
}

// Takes the path through GetDataTypePath, so a subtype without an entry of its own gets the
// document of its base name. An entry with an empty path counts as not installed.
XmlDom::XmlElement CDataTypeDefinitions::GetDataTypeDocument(const std::u16string& name) const {
  const std::u16string path = GetDataTypePath(name);
  if (path.empty()) {
    DATATYPE_TRACE("  DataTypeImpl Data type " << LogText(name) << " not installed.. ");
    return XmlDom::XmlElement();
  }
  return GetDataTypeDocument(name, path);
}

// The full name is tried first, so a subtype's own entry wins. For "a+b+c" without an entry, the
// second lookup is for "a", not "a+b", because the cut is at the first '+'.
std::u16string CDataTypeDefinitions::GetDataTypePath(const std::u16string& name) const {
  auto found = tables_.definitions.find(name);
  if (found == tables_.definitions.end()) {
    const size_t plus = name.find(u'+');
    if (plus == std::u16string::npos) return {};
    found = tables_.definitions.find(name.substr(0, plus));
    if (found == tables_.definitions.end()) return {};
  }
  return found->second.path;
}

// The language list is compared as one string, so the same languages in another order are a miss.
// On false the two out strings are left unchanged.
bool CDataTypeDefinitions::GetCachedTitles(const std::u16string& name, const std::u16string& languages,
                                           std::u16string* title, std::u16string* sortTitle) const {
  const auto found = tables_.definitions.find(name);
  if (found == tables_.definitions.end()) return false;
  const DataTypeEntry& entry = found->second;
  if (!entry.titleCacheValid || entry.titleLanguages != languages) return false;
  *title = entry.title;
  *sortTitle = entry.sortTitle;
  return true;
}

// Changes the entry in memory only; the titles reach the cache file with the next WriteCache. An
// unknown name is ignored. RefreshDataTypes replaces the entries, and the titles go with them.
void CDataTypeDefinitions::SetCachedTitles(const std::u16string& name, const std::u16string& languages,
                                           const std::u16string& title, const std::u16string& sortTitle) {
  const auto found = tables_.definitions.find(name);
  if (found == tables_.definitions.end()) return;
  DataTypeEntry& entry = found->second;
  // The first list cached is kept only while callers ask for it; any other
  // list takes its place.
  if (entry.titleCacheValid && entry.titleLanguages == languages) return;
  entry.title = title;
  entry.sortTitle = sortTitle;
  entry.titleLanguages = languages;
  entry.titleCacheValid = true;
}

// Adds one entry per "metadata" child, all with the same path. For the name "a", a child without a
// subtype gives the key "a" and one with subtype "b" gives "a+b". An unreadable document adds
// nothing, not even an implementation record.
void CDataTypeDefinitions::ReadDefinitionFile(const std::u16string& name, const std::u16string& path,
                                              DefinitionTables& tables) const {
  const XmlDom::XmlElement root = GetDataTypeDocument(name, path);
  if (root.IsNull()) return;

  for (const XmlDom::XmlElement& metadata : ChildElements(root, "metadata")) {
    const std::u16string subtype = AttributeText(metadata, "subtype");
    const std::u16string key = subtype.empty() ? name : name + u'+' + subtype;
    // A subtype whose aliases are the document's own keeps them on the root.
    const bool fromRoot = !subtype.empty() && metadata.GetAttribute("path") == "path";
    const XmlDom::XmlElement source = fromRoot ? root : metadata;
    std::vector<XmlDom::XmlElement> aliases = ChildElements(source, "alias");
    // Titles stand in only when there is no alias element at all; the two kinds are never mixed.
    if (aliases.empty()) aliases = ChildElements(source, "title");

    DataTypeEntry entry;
    entry.path = path;
    // Taken before the records are appended, so that the entry owns one unbroken run. With 10
    // records in the table and 3 elements here, firstAlias is 10, aliasCount is 3 and the records
    // are 10 to 12.
    entry.firstAlias = static_cast<std::int32_t>(tables.aliases.size());
    entry.aliasCount = static_cast<std::int32_t>(aliases.size());
    for (const XmlDom::XmlElement& alias : aliases) {
      tables.aliases.push_back(
          {std::u16string(XmlStringToText(alias.GetText()).view()), std::u16string(GetXmlLang(alias).view()), key});
    }
    // A later entry with the same key replaces the earlier one, but the earlier one's alias
    // records stay in the alias table.
    tables.definitions.insert_or_assign(key, std::move(entry));
  }

  // A second file of the same name starts the record afresh, as its
  // entries replace the first file's.
  ImplementationRecord& record = tables.implementations[name];
  record = ImplementationRecord();
  const std::vector<XmlDom::XmlElement> parseRender = ChildElements(root, "parse-render-impl");
  for (const XmlDom::XmlElement& element : parseRender)
    record.parseRender.push_back({std::u16string(GetXmlLang(element).view())});
  // The verse-picker type is served in English by its own implementation
  // whatever its document says.
  if (name == u"vp") record.parseRender.push_back({u"en"});
  // Tests the document's own elements and not the record, so "vp" is also traced here although it
  // has just been given an "en" record.
  if (parseRender.empty()) {
    DATATYPE_TRACE(" RefreshDataTypes Data type document  has no <parse-render-impl> " << LogText(name));
  }
  // Only the number of elements matters: each adds one "en" record, whatever language it declares.
  for ([[maybe_unused]] const XmlDom::XmlElement& element : ChildElements(root, "scantext-impl")) {
    record.scanText.push_back({u"en"});
  }
}

void CDataTypeDefinitions::RefreshDataTypes() {
  // The old tables go before the query is made, so a query that throws leaves empty tables, not
  // outdated ones.
  tables_ = DefinitionTables();
  if (fileManager_ == nullptr) {
    DATATYPE_TRACE("DataTypeManager Not initialized");
    return;
  }
  std::int32_t stamp = 0;
  fileManager_->GetLastChangeTime(category_.c_str(), &stamp);
  // The stamp is taken before any file is read. A change made during the reading is thus not
  // covered by it and can still be noticed later.
  changeStamp_ = stamp;

  FileQueryRecord criteria;
  criteria.setText(kFileQueryCategory, WideStrDupOrThrow(category_.c_str()));
  FileQueryResults files;
  std::int32_t queryDate = 0;
  const HRESULT result = fileManager_->GetFiles(FileQueryBit(kFileQueryCategory), &criteria, 0,
                                                FileQueryBit(kFileQueryName) | FileQueryBit(kFileQueryPath),
                                                files.countSlot(), files.recordsSlot(), &queryDate);
  // Comes before the result is checked, so that the duplicated category text is also cleared when
  // the query failed.
  criteria.clearTexts();
  ThrowIfFailed(result);

  // Filled locally and moved into place at the end, so an exception halfway through leaves no
  // partly read tables behind.
  DefinitionTables tables;
  for (std::uint32_t i = 0; i < files.size(); ++i) {
    const char16_t* name = files[i].text(kFileQueryName);
    const char16_t* path = files[i].text(kFileQueryPath);
    // A missing name or path is read as empty text, as a string cannot be made from a null
    // pointer.
    ReadDefinitionFile(name ? name : u"", path ? path : u"", tables);
  }
  tables_ = std::move(tables);
  // The result is ignored because a failed save does not affect the tables in memory; only the
  // next start-up has to read the documents again.
  WriteCache();
}

bool CDataTypeDefinitions::WriteCache() {
  if (cachePath_.empty()) return false;
  if (changeStamp_ == 0) changeStamp_ = 1;
  const std::optional<std::string> text = WriteDefinitionCache(tables_, changeStamp_);
  if (!text) {
    LOGLIB_EVENT("DataTypeManager", "Unable to write Cache file: " << cachePath_.string()
                                                                    << " (a value holds a line break)");
    std::error_code ignored;
    // The file still on disk describes earlier tables. It is removed so that it cannot be loaded
    // in place of these, and a failure to remove it is ignored.
    std::filesystem::remove(cachePath_, ignored);
    return false;
  }
  // Start-up rebuilds the tables of a small library every time; an unchanged
  // cache is left as it is rather than saved again.
  if (ReadCacheText(cachePath_) == text) return true;
  try {
    // The caches folder may not exist yet, so it is made before the save.
    platform::Folders::ensure(cachePath_.parent_path());
    platform::saveFileAtomically(cachePath_, *text);
  } catch (const platform::Error& error) {
    LOGLIB_EVENT("DataTypeManager", "Unable to open Cache file: " << cachePath_.string() << "in write mode ("
                                                                   << error.what() << ")");
    return false;
  }
  return true;
}

// Parses into a separate result and touches the tables and the stamp only on kLoaded. Each false
// return therefore leaves both as they were, which SetFileManager relies on after a refresh.
bool CDataTypeDefinitions::LoadCache(std::int32_t currentStamp) {
  std::error_code error;
  // The error_code forms are used so that a path that cannot be examined counts as no cache and
  // does not throw.
  if (cachePath_.empty() || std::filesystem::is_directory(cachePath_, error) ||
      !std::filesystem::exists(cachePath_, error)) {
    DATATYPE_TRACE(" LoadCache No cache file: " << cachePath_.string());
    return false;
  }
  const std::optional<std::string> text = ReadCacheText(cachePath_);
  if (!text) {
    LOGLIB_EVENT("DataTypeManager", "Unable to open Cache file:" << cachePath_.string() << "in read mode ");
    return false;
  }
  CacheReadResult read = ReadDefinitionCache(*text, currentStamp);
  switch (read.status) {
    case CacheReadStatus::kLoaded:
      tables_ = std::move(read.tables);
      changeStamp_ = read.stamp;
      return true;
    case CacheReadStatus::kOutOfDate:
      DATATYPE_TRACE(" Cache file is out of date (created at " << StampYear(read.stamp) << " ; current last update is "
                                                               << StampYear(currentStamp));
      return false;
    case CacheReadStatus::kMalformed:
      LOGLIB_EVENT("DataTypeManager", "Cache file " << cachePath_.string() << " is damaged; it is rebuilt");
      return false;
    // These two are not logged here; the caller just sees false and carries on without the cache.
    case CacheReadStatus::kWrongSignature:
    case CacheReadStatus::kTooFewEntries:
      return false;
  }
  return false;
}

// Compares the stamp of the tables with a fresh one from the file manager. RefreshDataTypes then
// queries the stamp once more and stores that value.
void CDataTypeDefinitions::ReloadIfStale() {
  if (fileManager_ == nullptr) return;
  if (IsOutOfDate(changeStamp_, CategoryStamp())) RefreshDataTypes();
}

}  // namespace DataTypeManager
