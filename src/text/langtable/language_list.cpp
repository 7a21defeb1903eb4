/*
 * Keeps a list pairing numeric language identifiers with tags, read from an XML file, and searches
 * it by identifier or by tag prefix. LoadLanguageList fills the one process-wide list; the lookups
 * scan it in file order and do not load it themselves, so before that call they find nothing.
 * Identifiers are stored as signed 16-bit numbers but compared as unsigned ones.
 */
#include "text/langtable/language_list.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "core/xml/xml_dom.h"
#include "files/input/mmap_file.h"
#include "files/xml/parse_xml_file.h"
#include "platform/folders.h"
#include "text/langtable/language.h"
#include "text/tags/language_codes.h"

namespace {

// Decimal, or hexadecimal after "0x" or "0X"; nothing for other text.
std::optional<std::uint32_t> ParseIdentifier(std::string_view text) {
  int base = 10;
  // A bare "0x" is too short for this branch and is then refused as decimal because of the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    // Testing after each digit also rules out overflow: value is at most 65535 before the next
    // step, which gives at most 65535 * 16 + 15. "65535" is accepted, "65536" is not.
    if (value > 0xFFFF) return std::nullopt;
  }
  return value;
}

struct LoadedList {
  // Tells a list that was read and came out empty from one not read yet.
  bool loaded = false;
  std::vector<LanguageListEntry> entries;
};

LoadedList& List() {
  static LoadedList list;
  return list;
}

const LanguageListEntry* FindEntry(int id) {
  // Only the low 16 bits count. 0x8409 is stored as -31735, and both 33801 and -31735 find it.
  const std::uint16_t wanted = static_cast<std::uint16_t>(id);
  for (const LanguageListEntry& entry : List().entries) {
    if (static_cast<std::uint16_t>(entry.id) == wanted) return &entry;
  }
  return nullptr;
}

}  // namespace

std::vector<LanguageListEntry> ReadLanguageList(const std::filesystem::path& path) {
  input::MmapFile file(path.c_str());
  XmlDom::XmlDocument document = XmlDom::ParseXmlFile(file);
  std::vector<LanguageListEntry> entries;
  if (document.IsNull()) return entries;
  XmlDom::XmlElement root = document.GetDocumentElement();
  if (root.IsNull()) return entries;
  XmlDom::XmlNodeList nodes = root.SelectNodes("langs/l[@id and @n]");
  for (unsigned i = 0; i < nodes.GetLength(); ++i) {
    XmlDom::XmlElement element(nodes.GetItem(i));
    const XmlDom::XmlString idText = element.GetAttribute("id");
    const XmlDom::XmlString tag = element.GetAttribute("n");
    const std::optional<std::uint32_t> id = ParseIdentifier(idText.IsNull() ? "" : idText.chars());
    // A malformed identifier costs just its own element; the rest of the list still loads.
    if (!id) continue;
    entries.push_back({static_cast<std::int16_t>(*id), tag.IsNull() ? std::string() : std::string(tag.chars())});
  }
  return entries;
}

bool LoadLanguageList() {
  LoadedList& list = List();
  if (list.loaded) return !list.entries.empty();
  // Being static, this takes a single reference on the language table, even when a later call has
  // to repeat the reading below.
  static bool tableLoaded = CLanguage::LoadLanguages();
  (void)tableLoaded;
  list.entries = ReadLanguageList(platform::Folders::engineSystemData() / "langs.xml");
  // Set only after reading succeeded, so an exception leaves the list open to another try, while
  // an empty result is final.
  list.loaded = true;
  return !list.entries.empty();
}

const char* GetLanguageTagById(int id) {
  const LanguageListEntry* entry = FindEntry(id);
  // Points into the list entry, so the caller must not free it.
  return entry != nullptr ? entry->tag.c_str() : nullptr;
}

void FindLanguageIdsByPrefix(const char* prefix, int capacity, std::uint16_t* ids, int* count) {
  if (prefix == nullptr || count == nullptr) return;
  *count = 0;
  // The count is already 0 here, so a caller without an array still gets a defined answer.
  if (ids == nullptr) return;
  const std::size_t length = std::strlen(prefix);
  for (const LanguageListEntry& entry : List().entries) {
    if (*count >= capacity) break;
    // The comparison is case-sensitive and knows no subtag borders: "en" matches "en" and "en-US",
    // but also any longer tag that begins with those letters. An empty prefix matches every entry.
    if (entry.tag.compare(0, length, prefix) == 0 && entry.tag.size() >= length)
      ids[(*count)++] = static_cast<std::uint16_t>(entry.id);
  }
}

void GetPrimaryLanguageSubtagById(int id, unicode::ustring& out) {
  const LanguageListEntry* entry = FindEntry(id);
  // out is left untouched for an unknown id, so a caller that needs to notice this must clear it
  // beforehand.
  if (entry == nullptr) return;
  // Tags are ASCII; bytes are widened one to one.
  const unicode::ustring tag(entry->tag.c_str(), static_cast<unicode::ustring::size_type>(entry->tag.size()));
  TrimLanguageSubtag(tag.c_str(), out);
}
