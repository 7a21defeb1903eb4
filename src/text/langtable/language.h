// What the engine knows about each language: identifier, name, direction,
// 8-bit character set, default font, dialect group, collation and phonetic
// tables. Read once from the language file "LANGUAGE.DAT" in the engine system data
// folder and kept until the last UnloadLanguages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/collections/object.h"

namespace input {
class File;
}

class CDialectGroup;
struct CollationTable;
struct PhoneticTable;

class CLanguage : public CObject {
 public:
  static constexpr std::uint16_t kDefaultId = 1033;
  static constexpr std::uint16_t kLeftToRight = 1;
  static constexpr std::uint16_t kRightToLeft = 2;

  CLanguage() = default;
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;
  // Leaves its dialect group (which goes when it becomes empty).
  ~CLanguage() override;
  MFCObjectType GetObjectType() const override { return MFCObjectType::Language; }

  // The first call reads the language file from the system data folder;
  // later calls only count. A file that cannot be opened or whose chunk
  // directory is malformed throws (io::, riff:: and input:: errors), leaving
  // what was read before; a record or table that cannot be read is left out,
  // with the rest of its kind, and logged. Always true.
  static bool LoadLanguages();
  // The last matching call frees the languages, font maps, tables and groups.
  static void UnloadLanguages();

  // The record with that identifier; an unknown one gives language 1033 (or
  // the first record when there is no 1033). Null only while no language is
  // loaded. The last three answers are cached.
  static CLanguage* FindLanguage(int id);
  // The first record whose name equals name ignoring ASCII case, or null.
  static CLanguage* FindLanguageByName(const char* name);

  // Reads one "ldat" record. Read errors pass to the caller.
  void Read(input::File& file);

  std::uint16_t GetId() const { return id_; }
  std::uint16_t GetDialectGroupId() const { return groupId_; }
  CDialectGroup* GetDialectGroup() const { return group_; }
  // The name; an empty one becomes "Language Neutral" first.
  const std::string& GetName();
  const std::string& GetDefaultFontName() const { return fontName_; }
  std::uint16_t GetDirection() const { return direction_; }
  std::uint8_t GetCharSet() const { return charSet_; }
  std::uint16_t GetCollationId() const { return collationId_; }
  std::uint16_t GetPhoneticId() const { return phoneticId_; }
  const CollationTable* GetCollation() const { return collation_; }
  const PhoneticTable* GetPhonetics() const { return phonetics_; }
  // The identifier of the first language of this record's dialect group.
  std::uint16_t GetPrimaryLanguageId() const;

  // True when text of this language is reordered on output (right to left,
  // or a named output-ordering procedure); likewise on input.
  bool HasOutputOrdering() const { return !outputOrdering_.empty() || direction_ == kRightToLeft; }
  bool HasInputOrdering() const { return !inputOrdering_.empty() || direction_ == kRightToLeft; }

  // Reverses count units in place; count -1: up to the first 0 unit.
  static void ReverseText(char16_t* text, int count);
  // Right-to-left languages: copies count units (count -1: up to src's NUL;
  // cut to dstUnits - 1), adds a 0 unit and reverses the copy; answers the
  // units copied. Other directions write nothing and answer 0.
  int ToVisualOrder(char16_t* dst, int dstUnits, const char16_t* src, int count) const;
  // Right-to-left languages: reverses each stretch after U+202E up to the
  // next U+202C (or the end), then removes those marks. Answers 0.
  int ToLogicalOrder(char16_t* text) const;

 private:
  friend class CDialectGroup;
  friend struct LanguageTableLinker;

  std::uint16_t version_ = 0;
  std::uint16_t id_ = kDefaultId;
  std::uint16_t groupId_ = kDefaultId;
  std::uint16_t direction_ = kLeftToRight;
  std::uint8_t charSet_ = 0;
  std::string name_;
  std::string fontName_;
  std::string outputOrdering_;
  std::string inputOrdering_;
  std::vector<std::string> otherTexts_;  // kept to stay aligned with the format
  std::uint16_t collationId_ = 0;
  std::uint16_t phoneticId_ = 0;
  const CollationTable* collation_ = nullptr;
  const PhoneticTable* phonetics_ = nullptr;
  CDialectGroup* group_ = nullptr;
};

// The languages of one dialect group, in load order; known by the identifier
// of its first language.
class CDialectGroup : public CObject {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::DialectGroup; }

  // The group whose first language has that identifier, or a new empty group.
  static CDialectGroup* FindOrCreate(int groupId);
  // Takes the language out; an emptied group is destroyed.
  static void Remove(CLanguage* language);

  void Add(CLanguage* language);
  const std::vector<CLanguage*>& Languages() const { return languages_; }

 private:
  std::vector<CLanguage*> languages_;  // not owned
};

// The face of the language's default font: the font the special-font table
// names for the language's name, else the record's font, else
// "Times New Roman"; at most faceSize - 1 characters and a NUL. pitchAndFamily
// (when given) becomes 22.
void GetDefaultFontName(int id, char* face, int faceSize, std::uint8_t* pitchAndFamily);

// Identifiers resources give their own kinds of text (0x0101-0x0107, 0x0708,
// 0x0711-0x0716, 0x0720, 0x0721); such text is ordinary English once read.
bool IsInternalLanguageId(int id);
