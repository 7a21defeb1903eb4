// A language record ("ldat" chunk of the language file), little-endian:
//
//   size  | meaning
//   ------+-----------------------------------------------------------------
//       2 | version, at most 100; a larger value is the id of a record of
//         |   version 0, which has no version field
//       2 | id (records with a version only)
//       2 | dialect group id
//       2 | direction
//       1 | character set
//   3 * s | a text, the name, another text
//   s + 1 | the font name and an unused byte (records with a version only)
//   7 * s | four texts, the output ordering, the input ordering, a text
//       6 | unused
//       2 | collation id
//       2 | phonetic id
//
// where s is a short string: a 16-bit length n, then n bytes.
#include "text/langtable/language.h"

#include <algorithm>
#include <cstring>

#include "core/log/log.h"
#include "files/input/read_values.h"
#include "platform/folders.h"
#include "text/fonts/font_for_language_name.h"
#include "text/langtable/table_state.h"

namespace {

constexpr std::uint16_t kHighestVersion = 100;
constexpr char kNeutralName[] = "Language Neutral";
constexpr char kFallbackFont[] = "Times New Roman";
constexpr std::uint8_t kVariablePitchRoman = 22;
constexpr char16_t kRightToLeftOverride = 0x202E;
constexpr char16_t kPopDirectionalFormatting = 0x202C;

// Folds only A to Z, so other bytes must match exactly and the locale has no influence.
bool EqualsIgnoringAsciiCase(const std::string& a, const char* b) {
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

CLanguage::~CLanguage() {
  // The group keeps bare pointers to its languages, so a record has to take itself out before its
  // memory goes.
  if (group_ != nullptr) CDialectGroup::Remove(this);
}

bool CLanguage::LoadLanguages() {
  LanguageTableState& state = TableState();
  // The count rises before the file is read. If reading throws, it stays at 1, and later calls do
  // not read again until UnloadLanguages has brought it back to 0.
  if (++state.loadCount == 1) {
    const std::string path = (platform::Folders::engineSystemData() / "LANGUAGE.DAT").string();
    ReadLanguageFile(path, state);
  }
  return true;
}

void CLanguage::UnloadLanguages() {
  LanguageTableState& state = TableState();
  // Surplus calls stop here, so the count cannot drop past zero.
  if (state.loadCount == 0) return;
  if (--state.loadCount == 0) state.Clear();
}

CLanguage* CLanguage::FindLanguage(int id) {
  LanguageTableState& state = TableState();
  if (id != 0) {
    for (const auto& slot : state.recent) {
      if (slot.id == id && slot.language != nullptr) return slot.language;
    }
  }
  // Slots are claimed in turn, the oldest first: with three slots, nextSlot runs 0, 1, 2, 0.
  auto& slot = state.recent[state.nextSlot];
  state.nextSlot = (state.nextSlot + 1) % state.recent.size();

  for (const auto& language : state.languages) {
    if (language->id_ == id) {
      slot = {id, language.get()};
      return language.get();
    }
  }
  // Unknown: the default language stands in, and the answer is cached so
  // that the next request for the same identifier is quick.
  for (const auto& cached : state.recent) {
    if (cached.language != nullptr && cached.language->id_ == kDefaultId) return cached.language;
  }
  if (state.languages.empty()) return nullptr;
  // The first record serves only when the loop below finds no 1033.
  CLanguage* fallback = state.languages.front().get();
  for (const auto& language : state.languages) {
    if (language->id_ == kDefaultId) {
      fallback = language.get();
      break;
    }
  }
  slot = {id, fallback};
  return fallback;
}

CLanguage* CLanguage::FindLanguageByName(const char* name) {
  if (name == nullptr) return nullptr;
  for (const auto& language : TableState().languages) {
    if (EqualsIgnoringAsciiCase(language->name_, name)) return language.get();
  }
  return nullptr;
}

void CLanguage::Read(input::File& file) {
  using input::ReadShortString;
  using input::ReadValue;
  const auto first = ReadValue<std::uint16_t>(file);
  // The first word plays two parts: 3 is a version and the identifier follows, while 1033 is above
  // 100 and so is itself the identifier.
  if (first <= kHighestVersion) {
    version_ = first;
    id_ = ReadValue<std::uint16_t>(file);
  } else {
    version_ = 0;
    id_ = first;
  }
  groupId_ = ReadValue<std::uint16_t>(file);
  direction_ = ReadValue<std::uint16_t>(file);
  charSet_ = ReadValue<std::uint8_t>(file);

  otherTexts_.clear();
  std::string text;
  // Strings have no fixed length, so even a text nobody asks for must be read to find where the
  // next field starts.
  ReadShortString(file, text);
  otherTexts_.push_back(text);
  ReadShortString(file, name_);
  ReadShortString(file, text);
  otherTexts_.push_back(text);
  // A record of version 0 leaves fontName_ as it was, empty in a new object, and the free
  // GetDefaultFontName then goes on to its last choice.
  if (version_ != 0) {
    ReadShortString(file, fontName_);
    file.skip(1);
  }
  for (int i = 0; i < 4; ++i) {
    ReadShortString(file, text);
    otherTexts_.push_back(text);
  }
  ReadShortString(file, outputOrdering_);
  ReadShortString(file, inputOrdering_);
  ReadShortString(file, text);
  otherTexts_.push_back(text);
  file.skip(6);
  collationId_ = ReadValue<std::uint16_t>(file);
  phoneticId_ = ReadValue<std::uint16_t>(file);
}

// Not const, because the replacement is stored. FindLanguageByName compares the stored name, so it
// finds a nameless record as "Language Neutral" only after this has run on it.
const std::string& CLanguage::GetName() {
  if (name_.empty()) {
    if (LogLevelEnabled(kLogDebug))
      LogMessage(kLogDebug, "Port", "Needs to be ported      Needs VerLanguageName equivalent");
    name_ = kNeutralName;
  }
  return name_;
}

std::uint16_t CLanguage::GetPrimaryLanguageId() const {
  // A record outside any group counts as its own primary language.
  if (group_ == nullptr || group_->Languages().empty()) return id_;
  return group_->Languages().front()->id_;
}

void CLanguage::ReverseText(char16_t* text, int count) {
  if (text == nullptr) return;
  std::size_t n = 0;
  // Any negative count, not just -1, asks for the length up to the 0 unit.
  if (count < 0) {
    while (text[n] != 0) ++n;
  } else {
    n = static_cast<std::size_t>(count);
  }
  std::reverse(text, text + n);
}

int CLanguage::ToVisualOrder(char16_t* dst, int dstUnits, const char16_t* src, int count) const {
  if (direction_ != kRightToLeft || dst == nullptr || dstUnits <= 0 || src == nullptr) return 0;
  int n = 0;
  if (count < 0) {
    while (src[n] != 0) ++n;
  } else {
    n = count;
  }
  // The cut comes before the reversal, so the start of the logical text survives: "abcde" with
  // dstUnits 4 keeps "abc" and ends as "cba" plus the 0 unit.
  n = std::min(n, dstUnits - 1);  // keep room for the 0 unit
  std::copy(src, src + n, dst);
  dst[n] = 0;
  ReverseText(dst, n);
  return n;
}

// Works in two passes, since the marks must still be in place while the stretches are located.
// U+202E, "cba", U+202C, "d" first becomes the same marks around "abc", then "abcd".
int CLanguage::ToLogicalOrder(char16_t* text) const {
  if (direction_ != kRightToLeft || text == nullptr) return 0;
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] != kRightToLeftOverride) continue;
    std::size_t end = i + 1;
    while (end < length && text[end] != kPopDirectionalFormatting) ++end;
    std::reverse(text + i + 1, text + end);
    // Continues after the closing mark. A further U+202E inside the stretch was reversed along
    // with it and opens no stretch of its own.
    i = end;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // kept never runs ahead of i, so the text can be compacted in place. Marks without a partner
    // are dropped too.
    if (text[i] != kRightToLeftOverride && text[i] != kPopDirectionalFormatting) text[kept++] = text[i];
  }
  text[kept] = 0;
  return 0;
}

// A group stores no identifier, so an empty one matches nothing and the caller should add its
// language at once. Load order matters: if 2057 names group 1033 before 1033 itself is loaded, it
// starts a group known as 2057.
CDialectGroup* CDialectGroup::FindOrCreate(int groupId) {
  LanguageTableState& state = TableState();
  for (const auto& group : state.groups) {
    if (!group->languages_.empty() && group->languages_.front()->GetId() == groupId) return group.get();
  }
  state.groups.push_back(std::make_unique<CDialectGroup>());
  return state.groups.back().get();
}

void CDialectGroup::Remove(CLanguage* language) {
  if (language == nullptr || language->group_ == nullptr) return;
  CDialectGroup* group = language->group_;
  language->group_ = nullptr;
  auto& members = group->languages_;
  members.erase(std::remove(members.begin(), members.end(), language), members.end());
  if (!members.empty()) return;
  auto& groups = TableState().groups;
  // The list owns the groups, so this destroys the group, and members, a reference into it, must
  // not be touched afterwards.
  groups.erase(std::remove_if(groups.begin(), groups.end(), [group](const auto& g) { return g.get() == group; }),
               groups.end());
}

void CDialectGroup::Add(CLanguage* language) {
  if (language == nullptr) return;
  if (language->group_ != nullptr) Remove(language);
  languages_.push_back(language);
  language->group_ = this;
}

// Resolves the identifiers to pointers once, so the collation and phonetic tables have to be
// loaded before the language records; LanguageFileReader::readAll keeps that order.
void LanguageTableLinker::Link(CLanguage& language) {
  language.collation_ = FindCollation(language.collationId_);
  language.phonetics_ = FindPhonetics(language.phoneticId_);
  CDialectGroup::FindOrCreate(language.groupId_)->Add(&language);
}

void GetDefaultFontName(int id, char* face, int faceSize, std::uint8_t* pitchAndFamily) {
  // Set before face is checked, so a caller can ask for this value alone.
  if (pitchAndFamily != nullptr) *pitchAndFamily = kVariablePitchRoman;
  if (face == nullptr || faceSize <= 0) return;
  const char* font = nullptr;
  if (CLanguage* language = CLanguage::FindLanguage(id)) {
    font = FontForLanguageName(language->GetName().c_str());
    if (font == nullptr && !language->GetDefaultFontName().empty()) font = language->GetDefaultFontName().c_str();
  }
  if (font == nullptr) font = kFallbackFont;
  // With faceSize 5, "Gentium" is cut to "Gent" and the 0 byte goes into face[4].
  const std::size_t n = std::min(std::strlen(font), static_cast<std::size_t>(faceSize) - 1);
  std::memcpy(face, font, n);
  face[n] = 0;
}

bool IsInternalLanguageId(int id) {
  // Both ends of the ranges belong to them: 0x0711 and 0x0716 answer true, 0x0710 and 0x0717
  // false.
  return (id >= 0x0101 && id <= 0x0107) || id == 0x0708 || (id >= 0x0711 && id <= 0x0716) || id == 0x0720 ||
         id == 0x0721;
}
