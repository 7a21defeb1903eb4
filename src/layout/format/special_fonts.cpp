/*
 * Reads a table of special fonts from an XML file in the engine's system data folder and answers
 * questions about a face by its name. LoadSpecialFonts fills one process-wide list, which the
 * lookup functions then search; before that they find nothing. Faces are widened byte by byte into
 * keys, both when stored and when looked up from 8-bit text, so the two forms match.
 */
#include "layout/format/special_fonts.h"

#include <cstring>
#include <exception>

#include "core/log/log.h"
#include "core/xml/xml_dom.h"
#include "files/input/mmap_file.h"
#include "files/xml/parse_xml_file.h"
#include "layout/format/language_tags.h"
#include "platform/folders.h"

namespace {

constexpr char kFileName[] = "Fonts.xml";

struct LanguageFont {
  std::u16string_view language;
  const char* face;
};

// The Unicode font that shows text of an 8-bit special font's language.
constexpr LanguageFont kUnicodeFonts[] = {
    {kLanguageTagLatin, "Times New Roman"},
    {kLanguageTagHebrew, "SBL Hebrew"},
    {kLanguageTagGreek, "Gentium"},
    {kLanguageTagTransliteration, "Charis SIL"},
};

// Null for a language without a row above; SubstituteSpecialFont then leaves the face alone.
const char* UnicodeFontOf(const unicode::ustring& language) {
  for (const LanguageFont& font : kUnicodeFonts) {
    if (font.language == language.view()) return font.face;
  }
  return nullptr;
}

// A missing attribute and an empty one both give an empty string, so callers need only one test.
std::string AttributeOf(const XmlDom::XmlElement& element, const char* name) {
  const XmlDom::XmlString value = element.GetAttribute(name);
  return value.IsNull() || value.IsEmpty() ? std::string() : std::string(value.chars());
}

}  // namespace

// The order of the units matters: "ab" gives 97 * 5 + 98 = 583, "ba" gives 587. Overflow wraps, as
// the type is unsigned.
std::size_t SpecialFontList::NameHash::operator()(std::u16string_view name) const noexcept {
  std::size_t h = 0;
  for (const char16_t unit : name) h = h * 5 + unit;
  return h;
}

// Adds to the list without clearing it. True means that the document was read, even if it names no
// font.
bool SpecialFontList::Load(const std::filesystem::path& path) {
  XmlDom::XmlDocument document;
  try {
    input::MmapFile file(path.c_str());
    document = XmlDom::ParseXmlFile(file);
  } catch (const std::exception&) {
    // Missing, unreadable or too short: no special fonts.
    return false;
  }
  if (document.IsNull()) return false;
  // The root element is "special-font-info".
  XmlDom::XmlNodeList nodes = document.SelectNodes("special-font-info/font[@name]");
  for (XmlDom::XmlNode node = nodes.NextNode(); !node.IsNull(); node = nodes.NextNode()) {
    const XmlDom::XmlElement element(node);
    // A name met again yields its existing entry, so flags and language are reset first and the
    // last element with that name wins.
    SpecialFontInfo& info = fonts_[SpecialFontKey(AttributeOf(element, "name"))];
    info.flags = 0;
    info.language.clear();
    if (const std::string language = AttributeOf(element, "lang"); !language.empty()) {
      info.language.assign_utf8(language.data(), static_cast<unicode::ustring::size_type>(language.size()));
      info.flags |= SpecialFontInfo::kHasLanguage;
    }
    // Both values are compared exactly, including case; another value leaves the flag unset.
    if (AttributeOf(element, "export") == "export") info.flags |= SpecialFontInfo::kExport;
    if (AttributeOf(element, "eight-bit") == "true") info.flags |= SpecialFontInfo::kEightBit;
  }
  return true;
}

const SpecialFontInfo* SpecialFontList::Find(std::u16string_view name) const {
  if (name.empty()) return nullptr;
  const auto found = fonts_.find(std::u16string(name));
  return found != fonts_.end() ? &found->second : nullptr;
}

SpecialFontList& SpecialFonts() {
  static SpecialFontList list;
  return list;
}

void LoadSpecialFonts() {
  SpecialFontList& list = SpecialFonts();
  // A filled list is not read again. After a failed load the list is still empty, so the next call
  // tries once more.
  if (!list.empty()) return;
  const std::filesystem::path path = platform::Folders::engineSystemData() / kFileName;
  if (!list.Load(path) && LogLevelEnabled(kLogWarning)) {
    LogMessage(kLogWarning, "LoadSpecialFonts", "No special fonts read from %s", path.c_str());
  }
}

std::u16string SpecialFontKey(std::string_view face) {
  std::u16string key;
  key.reserve(face.size());
  // Going through unsigned char keeps high bytes in the range 0x80 to 0xFF where char is signed.
  for (const char c : face) key.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return key;
}

const SpecialFontInfo* FindSpecialFont(std::u16string_view name) { return SpecialFonts().Find(name); }

bool IsSpecialFontOfLanguage(std::u16string_view name, std::u16string_view language) {
  const SpecialFontInfo* info = FindSpecialFont(name);
  // The flag is tested first so that a font without a language does not match an empty language
  // argument.
  return info != nullptr && (info->flags & SpecialFontInfo::kHasLanguage) != 0 && info->language.view() == language;
}

// Changes the face only for a listed eight-bit font whose language has a Unicode font: one with
// language "he" becomes "SBL Hebrew". Otherwise the face stays as it was and the answer is false.
bool SubstituteSpecialFont(std::string& face) {
  if (face.empty()) return false;
  const SpecialFontInfo* info = FindSpecialFont(SpecialFontKey(face));
  if (info == nullptr || (info->flags & SpecialFontInfo::kEightBit) == 0) return false;
  const char* unicodeFace = UnicodeFontOf(info->language);
  if (unicodeFace == nullptr) return false;
  face = unicodeFace;
  return true;
}

bool IsExportFont(std::string_view face) {
  const SpecialFontInfo* info = FindSpecialFont(SpecialFontKey(face));
  // A face that is not in the list counts as not exported.
  return info != nullptr && (info->flags & SpecialFontInfo::kExport) != 0;
}
