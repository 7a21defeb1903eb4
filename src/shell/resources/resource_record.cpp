/*
 * Builds a catalogue record from the metadata inside a resource file. initWithPath creates the
 * record and read() fills it: it loads and parses the XML, checks the driver and the resource ID,
 * then runs readTitles, finishTitles and readDataTypes. readTitles must come first, because
 * finishTitles depends on the language, the abbreviations and the index preferred_ that it leaves
 * behind. finishTitles merges redundant titles and works authors and abbreviations into the
 * display, sort and filter texts. Any refusal along the way means no record at all.
 */
#include "shell/resources/resource_record.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <vector>

#include "core/icu/case_change.h"
#include "core/icu/char_category.h"
#include "core/log/log.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "files/input/file.h"
#include "files/io/describe_load_error.h"
#include "files/io/exceptions.h"
#include "files/resfile/resource_file.h"
#include "shell/resources/resource_script.h"
#include "shell/util/strings.h"

namespace shell {
namespace {

constexpr const char* kFacility = "Resource";
constexpr const char* kDriverGuid = "{63C914A0-40B7-11D3-9AF1-0050040AB2D6}";
// The newest driver version this reader understands.
constexpr const char* kDriverVersionLimit = "2008-05-14T19:22:40Z";

void logLine(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kFacility, text);
}

const XmlDom::XChar* xml(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

std::string lowerCase(std::string_view text) {
  std::u16string units = NewUint16String(text);
  // Lower casing works inside the existing buffer, so the number of UTF-16 units stays the same.
  WideStrLowerInPlace(units.data());
  return UnicodeRangeToUTF8(units);
}

// Lengths as the catalogue's texts count them: UTF-16 units.
std::size_t unitLength(std::string_view text) { return NewUint16String(text).size(); }


// The suffixes passed in start with a blank, so a text that is just "the" stays whole.
void cutSuffix(std::string& text, std::string_view suffix) {
  if (std::string_view(text).ends_with(suffix)) text.resize(text.size() - suffix.size());
}

std::string titleCase(const std::string& text, const std::string& language) {
  unicode::ustring units = UTF8ToUString(text.data(), text.size());
  std::u16string tag = NewUint16String(language);
  unicode::ustring cased = ToTitleCase(units, tag.c_str());
  return UnicodeRangeToUTF8(cased.begin(), cased.end());
}

// The preferred-title class of a title element's name.
int titleClass(std::string_view name) {
  if (name == "dc.title.popular") return 100;
  if (name == "dc.title") return 80;
  if (name == "dc.title.uniform") return 60;
  return 20;
}

// A leading integer as the metadata writes it: blanks, a sign, digits; 0
// when there is none, clamped to the 32-bit range, then kept in 32 bits.
std::uint32_t integerValue(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string_view::npos) return 0;
  text.remove_prefix(i);
  // from_chars accepts a minus but neither blanks nor a plus, so both are removed first. It stops
  // at the first other character: "12abc" gives 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  // On overflow from_chars leaves value unchanged, so the sign in the text decides which limit
  // applies.
  if (error == std::errc::result_out_of_range) value = text.front() == '-' ? INT_MIN : INT_MAX;
  else if (error != std::errc()) value = 0;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  // Negative numbers keep their 32-bit pattern: "-5" comes out as 4294967291, while "3000000000"
  // was clamped to 2147483647.
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

// Unknown wording keeps the fallback, which readDataTypes sets to the value the type already has.
std::uint32_t relationValue(std::string_view text, std::uint32_t fallback) {
  if (text == "one-to-one") return 1;
  if (text == "one-to-many") return 2;
  if (text == "many-to-one") return 3;
  if (text == "many-to-many") return 4;
  return fallback;
}

// Reads the whole metadata entry; the reason is logged when it fails.
bool readMetadataBytes(const std::string& path, std::string& bytes) {
  try {
    qel::ResourceFile container;
    container.open(path);
    input::File* entry = container.metadataEntry();
    // Starts at the beginning wherever opening the container left the entry's position. The entry
    // is used only while the container is open.
    entry->seek(0);
    bytes.resize(static_cast<std::size_t>(entry->length()));
    if (!bytes.empty()) entry->readBytes(bytes.data(), bytes.size());
    container.close();
    return true;
  } catch (const qel::ResourceFile::MetadataParsingError&) {
    logLine(kLogError, "VResource received MetadataParsingError exception when attempting to read " + path);
  } catch (const std::exception& error) {
    // Not only the input layer's errors: a file that is no container, or one
    // without a metadata entry, is skipped the same way.
    logLine(kLogError, "VResource received IO exception (" + io::DescribeLoadError(error) +
                           ") when attempting to read " + path);
  }
  return false;
}

std::string join(const std::vector<VResourceNormalizedStrings>& list,
                 std::string VResourceNormalizedStrings::*field) {
  std::string text;
  for (const auto& entry : list) {
    // The separator depends on the text so far, not on the position: an empty first entry leaves
    // no "; " in front, while "A", "" and "C" give "A; ; C".
    if (!text.empty()) text += "; ";
    text += entry.*field;
  }
  return text;
}

}  // namespace

// Removes punctuation from the front only and stops at the first other character, so inner and
// trailing marks stay. A text made up of punctuation becomes empty.
std::string VResource::stripPunctuation(std::string_view text) {
  std::u16string units = NewUint16String(text);
  std::size_t i = 0;
  while (i < units.size()) {
    char32_t c = units[i];
    std::size_t width = 1;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      // Joins a surrogate pair into one code point, so that its category can be looked up: D800
      // DD00 gives 0x10000 + 0 + 0x100 = 0x10100. Both units are then skipped together.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      width = 2;
    }
    // A hyphen counts as the start of the text although it is punctuation, so "-ology" keeps it.
    // Blanks are not punctuation and end the loop too.
    if (c == U'-' || MajorCategory(GetCharCategory(c)) != kMajorPunctuation) break;
    i += width;
  }
  return UnicodeRangeToUTF8(std::u16string_view(units).substr(i));
}

// The text may be "display|sort", and anything after a second bar is dropped. "The Acts|Acts, The"
// gives the display "The Acts", the sort text "acts," and the filter text "the acts". Without a
// bar both parts are the whole text. The caller fills in keyString.
VResourceNormalizedStrings VResource::normalizeString(std::string_view text) {
  std::string_view display = text;
  std::string_view sortSource = text;
  if (std::size_t bar = text.find('|'); bar != std::string_view::npos) {
    display = text.substr(0, bar);
    std::string_view rest = text.substr(bar + 1);
    sortSource = rest.substr(0, rest.find('|'));
  }
  VResourceNormalizedStrings strings;
  strings.displayString = std::string(display);
  strings.sortString = stripPunctuation(lowerCase(sortSource));
  // Each article is cut at most once and in this order: "x the an" loses " an" and then " the",
  // but "x a the" ends as "x a". A leading article is not touched.
  cutSuffix(strings.sortString, " a");
  cutSuffix(strings.sortString, " an");
  cutSuffix(strings.sortString, " the");
  strings.filterString = stripPunctuation(lowerCase(display));
  return strings;
}

std::string VResource::singleNodeText(const char* xpath, const XmlDom::XmlDocument& document) {
  XmlDom::XmlNode node = document.SelectSingleNode(xml(xpath));
  return node.IsNull() ? std::string() : StringWithXmlString(node.GetText());
}

std::vector<std::string> VResource::arrayNodeText(const char* xpath, const XmlDom::XmlDocument& document) {
  std::vector<std::string> texts;
  XmlDom::XmlNodeList nodes = document.SelectNodes(xml(xpath));
  for (XmlDom::XmlNode node = nodes.NextNode(); !node.IsNull(); node = nodes.NextNode()) {
    std::string text = StringWithXmlString(node.GetText());
    // Empty nodes are left out, so positions in the result need not match those in the document.
    if (!text.empty()) texts.push_back(std::move(text));
  }
  return texts;
}

std::shared_ptr<const VResource> VResource::initWithPath(const std::string& path,
                                                         const std::set<std::string>& ignoredNames) {
  std::shared_ptr<VResource> record(new VResource());
  // A refused record may be half filled; it is dropped here, so callers see a complete record or
  // null.
  if (!record->read(path, ignoredNames)) return nullptr;
  return record;
}

bool VResource::read(const std::string& path, const std::set<std::string>& ignoredNames) {
  // The name is compared in lower case and without its last extension, so "Guide.res" is looked up
  // as "guide" and the set must hold lower-case names.
  if (ignoredNames.count(lowerCase(std::filesystem::path(path).stem().string()))) {
    logLine(kLogWarning, "BLACKLISTED RESOURCE: " + path + " (ignored)");
    return false;
  }

  std::string bytes;
  // The parser takes an int length; no real metadata document comes near it.
  if (!readMetadataBytes(path, bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  // Changes the buffer in place, and must do so before the copy below: metadataDocument() parses
  // metadataXML_ again and has to see the same text.
  DisableXhtmlNamespace(bytes.data(), static_cast<int>(bytes.size()));
  metadataXML_ = bytes;
  // The parser gets a writable copy of its own, so metadataXML_ cannot be changed by parsing. The
  // closing null is not part of the length passed.
  std::vector<char> parseBuffer(bytes.begin(), bytes.end());
  parseBuffer.push_back('\0');
  XmlDom::XmlDocument document =
      XmlDom::ParseXmlMemory(parseBuffer.data(), static_cast<int>(bytes.size()), /*UTF-8 as it is*/ 0);
  if (document.IsNull()) return false;

  // Versions are compared as text, which follows time order because the parts run from year to
  // second with fixed widths. A missing version is empty, sorts before the limit and passes; the
  // GUID must match exactly.
  std::string driverVersion = singleNodeText("/qel-resource/metadata/driver/@version", document);
  if (singleNodeText("/qel-resource/metadata/driver/@guid", document) != kDriverGuid ||
      driverVersion.compare(kDriverVersionLimit) > 0) {
    logLine(kLogWarning, "VZKT Resource Driver is not capable of reading resource: " + path);
    return false;
  }

  // The ID is required: the cache decoder refuses a whole file if one of its records has none.
  resourceID_ = singleNodeText("/qel-resource/@guid", document);
  if (resourceID_.empty()) {
    logLine(kLogWarning, "VResource could not determine a valid resourceID for " + path);
    return false;
  }
  resourceTypes_ = arrayNodeText("/qel-resource/metadata/dc-metadata/dc-element[@name='dc.type:qel-types']", document);
  alternateResourceIDs_ = arrayNodeText("/qel-resource/metadata/alternate-id/@guid", document);
  version_ = singleNodeText("/qel-resource/@version", document);

  readTitles(document);
  if (!finishTitles(path)) return false;
  readDataTypes(document);
  fullPathToFile_ = path;
  // finishTitles has already put the abbreviations into normalizedTitles_, so this working list is
  // no longer needed.
  abbreviations_.clear();
  return true;
}

// Goes through the elements once in document order and sorts them by name prefix. Elements without
// text or name are skipped.
void VResource::readTitles(const XmlDom::XmlDocument& document) {
  int preferredClass = 0;
  bool languageSet = false;
  XmlDom::XmlNodeList elements = document.SelectNodes(xml("/qel-resource/metadata/dc-metadata/dc-element"));
  for (XmlDom::XmlNode node = elements.NextNode(); !node.IsNull(); node = elements.NextNode()) {
    XmlDom::XmlElement element(node);
    std::string text = StringWithXmlString(element.GetText());
    std::string name = StringWithXmlString(element.GetAttribute(xml("name")));
    if (text.empty() || name.empty()) continue;
    const std::string_view key = name;

    if (key.starts_with("dc.title")) {
      VResourceNormalizedStrings entry = normalizeString(text);
      entry.keyString = name;
      // Abbreviations are kept apart, so they cannot become the preferred title. A resource with
      // nothing but abbreviations therefore fails in finishTitles.
      if (key.ends_with(".abbrev")) {
        abbreviations_.push_back(std::move(entry));
      } else {
        normalizedTitles_.push_back(std::move(entry));
        // Only a higher rank replaces the choice, so the first of equals stays: after ranks 80,
        // 100, 100 the index is 1.
        if (int rank = titleClass(name); rank > preferredClass) {
          preferredClass = rank;
          preferred_ = normalizedTitles_.size() - 1;
        }
      }
    } else if (key.starts_with("dc.creator")) {
      VResourceNormalizedStrings entry = normalizeString(text);
      entry.keyString = name;
      normalizedAuthors_.push_back(std::move(entry));
    } else if (key.starts_with("dc.subject") && !key.ends_with(":ddc") && !key.ends_with(":lcc")) {
      VResourceNormalizedStrings entry = normalizeString(text);
      entry.keyString = name;
      // Subjects with the same sort text count as one, and the shorter display text wins: "War"
      // takes the place of "The War|War", keeping its position in the list.
      auto same = std::find_if(normalizedSubjects_.begin(), normalizedSubjects_.end(),
                               [&](const auto& subject) { return subject.sortString == entry.sortString; });
      if (same == normalizedSubjects_.end()) {
        normalizedSubjects_.push_back(std::move(entry));
      } else if (unitLength(same->displayString) > unitLength(entry.displayString)) {
        *same = std::move(entry);
      }
    } else if (name == "dc.language:iso639" && !languageSet) {
      resourceLanguage_ = text;
      languageSet = true;
    }
  }
  // The language element may come after the titles, so the default is settled only here;
  // finishTitles uses it for title case.
  if (!languageSet) resourceLanguage_ = "en";
}

bool VResource::finishTitles(const std::string& path) {
  std::vector<VResourceNormalizedStrings>& titles = normalizedTitles_;
  if (titles.empty()) {
    logLine(kLogError, "VResource could not determine any titles in " + path);
    return false;
  }
  // Casing comes before the comparison below, so titles that differ only in ways it evens out can
  // be merged. The sort and filter texts are already lower case.
  for (auto& title : titles) title.displayString = titleCase(title.displayString, resourceLanguage_);
  // Copied now, because the display and sort texts get the authors appended further down and these
  // two must stay without them.
  preferredTitle_ = titles[preferred_].displayString;
  preferredSortTitle_ = titles[preferred_].sortString;

  // A title contained in another says nothing more; the preferred one stays
  // unless an identical text stands before it.
  for (std::size_t i = 0; i + 1 < titles.size();) {
    bool restart = false;
    // j stays put after an erase, because the next title moves into its place. a and b refer into
    // the vector and must not be used once something is erased.
    for (std::size_t j = i + 1; j < titles.size();) {
      const std::string& a = titles[i].displayString;
      const std::string& b = titles[j].displayString;
      std::size_t lengthA = unitLength(a);
      std::size_t lengthB = unitLength(b);
      if (lengthA >= lengthB && a.find(b) != std::string::npos) {
        // A preferred title inside a longer one stays: with "Holy Bible" first and "Bible"
        // preferred, both remain.
        if (j == preferred_ && a != b) {
          ++j;
          continue;
        }
        titles.erase(titles.begin() + static_cast<std::ptrdiff_t>(j));
        // The erased title can be the preferred one only if both texts are equal, so the index
        // moves to the twin that stays. An index beyond the gap drops by one.
        if (preferred_ == j) preferred_ = i;
        else if (preferred_ > j) --preferred_;
      } else if (lengthA < lengthB && b.find(a) != std::string::npos && i != preferred_) {
        titles.erase(titles.begin() + static_cast<std::ptrdiff_t>(i));
        if (preferred_ > i) --preferred_;
        // The title after the erased one now stands at i, so i must not advance and its
        // comparisons start over.
        restart = true;
        break;
      } else {
        ++j;
      }
    }
    if (!restart) ++i;
  }

  std::string authorsDisplay;
  std::string authorsSort = " ";
  if (!normalizedAuthors_.empty()) {
    authorsDisplay = join(normalizedAuthors_, &VResourceNormalizedStrings::displayString);
    authorsSort = join(normalizedAuthors_, &VResourceNormalizedStrings::sortString);
    preferredTitleWithAuthors_ = preferredTitle_ + " (" + authorsDisplay + ")";
  } else {
    // Gives the list one entry even without authors. authorsDisplay stays empty, so the dashes do
    // not get into the titles.
    normalizedAuthors_.push_back({.keyString = "", .displayString = "--", .sortString = " ", .filterString = " "});
    preferredTitleWithAuthors_ = preferredTitle_;
  }

  // Taken before the authors are added, so an abbreviation is shown with the bare title, as in
  // "ATL (Atlas)".
  const VResourceNormalizedStrings plain = titles[preferred_];
  if (!abbreviations_.empty()) abbreviatedResourceTitle_ = abbreviations_.front().displayString;
  std::string abbreviationText;
  for (auto& abbreviation : abbreviations_) {
    abbreviationText += "  " + abbreviation.sortString;
    abbreviation.displayString = abbreviation.displayString + " (" + plain.displayString + ")";
    // Must come before the sort text is extended on the next line, since both start from the bare
    // abbreviation. "atl" and "atlas" give "atl  atlas" for each.
    abbreviation.filterString = abbreviation.sortString + "  " + plain.filterString;
    abbreviation.sortString = abbreviation.sortString + "  " + plain.sortString;
  }
  // Uses the bare sort title and the abbreviations, without authors. When there are no
  // abbreviations the text ends in a single blank.
  preferredFilterTitle_ = preferredSortTitle_ + " " + abbreviationText;

  for (auto& title : titles) {
    if (!authorsDisplay.empty()) {
      // With the author "Anon", "Atlas" becomes "Atlas (Anon)" and its sort text "atlas  anon".
      title.displayString += " (" + authorsDisplay + ")";
      title.sortString += "  " + authorsSort;
      title.filterString += "  " + authorsSort;
    }
    if (!abbreviationText.empty()) title.filterString += " " + abbreviationText;
  }
  bestNormalizedTitle_ = titles[preferred_];
  // The abbreviations go to the end, so preferred_ still points at the right title. They carry no
  // authors and took no part in the merging above.
  titles.insert(titles.end(), abbreviations_.begin(), abbreviations_.end());
  return true;
}

// An attribute that is missing or empty leaves the default of VResourceDataType in place. For the
// two yes/no attributes, anything but "yes" counts as no.
void VResource::readDataTypes(const XmlDom::XmlDocument& document) {
  XmlDom::XmlNodeList elements = document.SelectNodes(xml("/qel-resource/metadata/data-types/data-type"));
  for (XmlDom::XmlNode node = elements.NextNode(); !node.IsNull(); node = elements.NextNode()) {
    XmlDom::XmlElement element(node);
    auto attribute = [&](const char* name) { return StringWithXmlString(element.GetAttribute(xml(name))); };
    VResourceDataType type;
    if (std::string v = attribute("name"); !v.empty()) type.dataTypeName = v;
    if (std::string v = attribute("wordlink"); !v.empty()) type.isWordLinkable = v == "yes";
    if (std::string v = attribute("breadth"); !v.empty()) type.breadth = integerValue(v);
    if (std::string v = attribute("depth"); !v.empty()) type.depth = integerValue(v);
    if (std::string v = attribute("ease"); !v.empty()) type.ease = integerValue(v);
    if (std::string v = attribute("score"); !v.empty()) type.score = v;
    if (std::string v = attribute("range"); !v.empty()) type.range = v;
    if (std::string v = attribute("relation"); !v.empty()) type.relation = relationValue(v, type.relation);
    if (std::string v = attribute("subtype"); !v.empty()) type.isSubtype = v == "yes";
    supportedDataTypes_.push_back(std::move(type));
  }
}

// Without searchAllTypes only the first type counts, so the order of the elements in the metadata
// matters. No types at all gives false.
bool VResource::hasResourceTypeWithPrefix(std::string_view prefix, bool searchAllTypes) const {
  if (!searchAllTypes) return !resourceTypes_.empty() && std::string_view(resourceTypes_.front()).starts_with(prefix);
  for (const auto& type : resourceTypes_) {
    if (std::string_view(type).starts_with(prefix)) return true;
  }
  return false;
}

bool VResource::hasResourceTypeMatching(std::string_view type) const {
  return std::find(resourceTypes_.begin(), resourceTypes_.end(), type) != resourceTypes_.end();
}

std::string VResource::getFirstResourceType() const {
  return resourceTypes_.empty() ? std::string() : resourceTypes_.front();
}

// Parses the stored text anew on each call, so callers should keep the result if they need it
// repeatedly. The cast to int relies on the length limit that read() enforces.
XmlDom::XmlDocument VResource::metadataDocument() const {
  std::vector<char> buffer(metadataXML_.begin(), metadataXML_.end());
  buffer.push_back('\0');
  return XmlDom::ParseXmlMemory(buffer.data(), static_cast<int>(metadataXML_.size()), 0);
}

const platform::ScriptClass& VResource::scriptClass() const { return resourceScriptClass(); }

}  // namespace shell
