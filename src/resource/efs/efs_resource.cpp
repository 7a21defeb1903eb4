/*
 * Opens a resource container by path and fills the members its metadata accessors answer from.
 * Open reads the metadata first, because the manifest lookup and the topic index set-up use the
 * root and document that ParseMetadataDocument stores. It then collects the container's entries
 * and passes the search index on to the stock indexes and data types. The entry pointers are
 * borrowed from container_, so they are of use only while it is open.
 */
#include "resource/efs/efs_resource.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <string>

#include "core/com/check.h"
#include "core/icu/case_change.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_lang.h"
#include "files/input/file.h"
#include "files/xml/parse_xml_file.h"

namespace ResUtil {
namespace {

// A cast, not a conversion: the result points at the same bytes and lives no longer than `text`.
const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

// A null string becomes an empty one, so a missing attribute and an empty one read alike.
unicode::ustring FromXml(const XmlDom::XmlString& text) {
  if (text.IsNull()) return {};
  const char* chars = text.chars();
  return UTF8ToUString(chars, std::char_traits<char>::length(chars));
}

}  // namespace

// Closes the container directly, since a virtual call made here would not reach a subclass's
// override.
CEfsResource::~CEfsResource() { container_.close(); }

void CEfsResource::CloseResourceFile() { container_.close(); }

// Reading stops at the first character that is not a digit, so " -12abc" gives -12.
std::int32_t ParseSearchIndexVersion(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Saturate rather than overflow on a long run of digits.
  std::int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    value = value * 10 + (*p - '0');
    // Capping at one above INT32_MAX keeps the next multiplication within 64 bits and still lets a
    // negative number reach INT32_MIN: "-9999999999" gives -2147483648, and without the sign
    // 2147483647.
    if (value > INT32_MAX) value = static_cast<std::int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

bool PathNamesExistingFile(const unicode::ustring& path) {
  const std::string utf8 = UnicodeRangeToUTF8(path.c_str(), path.c_str() + path.size());
  struct stat info {};
  // Any failure of stat, not just a missing file, counts as no file. Links are followed, and a
  // directory is refused below.
  if (::stat(utf8.c_str(), &info) != 0) return false;
  return S_ISREG(info.st_mode) || S_ISBLK(info.st_mode) || S_ISCHR(info.st_mode);
}

int CEfsResource::Open(const char16_t* path, const char16_t*, const char16_t*) {
  CheckArgument(path != nullptr && path[0] != 0);
  containerPath_ = path;
  // containerPath_ is already set, so it names the requested path even when Open returns 1.
  if (!PathNamesExistingFile(containerPath_)) return 1;

  container_.open(UnicodeRangeToUTF8(containerPath_.c_str(), containerPath_.c_str() + containerPath_.size()));
  if (!ReadMetadata(container_.metadataEntry())) return 1;

  XmlDom::XmlElement manifest = root_.FindChildElement(X("manifest"));
  if (!manifest.IsNull()) {
    XmlDom::XmlElement searchIndex = manifest.FindChildElement(X("search-index"));
    // Without the attribute searchIndexVersion_ keeps the value it had, 0 unless it was set
    // before.
    if (!searchIndex.IsNull() && searchIndex.HasAttribute(X("version")))
      searchIndexVersion_ = ParseSearchIndexVersion(searchIndex.GetAttribute(X("version")).chars());
  }

  content_ = container_.contentEntry();
  index_ = container_.indexEntry();
  searchIndex_ = container_.searchIndexEntry();
  metadataFile_ = container_.metadataEntry();
  // Parsing has read from this entry, so it is rewound for the next reader.
  metadataFile_->seek(0);
  return SetUpStockIndexes(searchIndex_);
}

int CEfsResource::SetUpStockIndexes(input::File* searchIndex) {
  if (searchIndex == nullptr) return 0;
  const int number = stockIndexes().AddIndexFile(*searchIndex);
  // An index that could not be added still gives 0, so Open succeeds without it.
  if (number < 0) return 0;
  const auto index = static_cast<std::uint32_t>(number);
  if (SearchUtil::CNavigationIndex* navigation = stockIndexes().GetNavigationIndex(index))
    stockDataTypes().AddNavigationIndex(navigation);
  stockDataTypes().SetTopicIndex(stockIndexes().GetTopicIndex(index), document_.IsNull() ? nullptr : &document_);
  // The count already includes the index just added, so a second one does not prepare the data
  // types again.
  if (stockIndexes().GetIndexCount() == 1) PrepareStockDataTypesOnce();
  return 0;
}

bool CEfsResource::ReadMetadata(input::File* metadata) {
  if (metadata == nullptr) ThrowResult(E_POINTER);
  metadata->seek(0);
  return ParseMetadataDocument(ParseWholeDataDocument(*metadata));
}

bool CEfsResource::ParseMetadataDocument(const XmlDom::XmlDocument& document) {
  if (document.IsNull()) return false;
  document_ = document;
  root_ = document.GetDocumentElement();
  metadata_ = root_.IsNull() ? XmlDom::XmlElement() : root_.FindChildElement(X("metadata"));
  // Reads from root_, which must be assigned first.
  resourceId_ = GetRootAttributeText(u"guid");

  // A document without a root element is accepted; the ID is then empty and title_ is left
  // unchanged.
  if (root_.IsNull()) return true;
  XmlDom::XmlNode titleNode = root_.SelectSingleNode(X("header/title"));
  if (!titleNode.IsNull()) {
    const XmlDom::XmlElement titleElement(titleNode);
    // Casing rules differ between languages, so the title's language is found before its text is
    // changed.
    const unicode::ustring language = GetXmlLang(titleElement);
    title_ = ToTitleCase(FromXml(titleElement.GetText()), language.c_str());
  }
  return true;
}

int CEfsResource::GetAttributeText(const XmlDom::XmlElement* element, const char16_t* name,
                                   unicode::ustring* text) {
  // An element object that holds no node counts as null too, and `text` is then left untouched.
  if (element == nullptr || name == nullptr || text == nullptr || element->IsNull()) return 1;
  const std::string utf8Name = UnicodeRangeToUTF8(std::u16string_view(name));
  *text = FromXml(element->GetAttribute(X(utf8Name.c_str())));
  return 0;
}

unicode::ustring CEfsResource::GetRootAttributeText(const char16_t* name) const {
  unicode::ustring text;
  // The result can be ignored: without a root, `text` simply stays empty.
  GetAttributeText(&root_, name, &text);
  return text;
}

unicode::ustring CEfsResource::GetSortTitleText() const {
  if (!root_.IsNull()) {
    XmlDom::XmlNode node = root_.SelectSingleNode(X("header/sort-title"));
    // Returned as written, without the title casing title_ gets. An element that is present but
    // empty answers empty text; only a missing one falls back to the title.
    if (!node.IsNull()) return FromXml(node.GetText());
  }
  return title_;
}

}  // namespace ResUtil
