// CTitle: an open title of the older resource format as the layout engine
// sees it. So far: its format list with the font operations over the list's
// font-name table, and the small tables other parts consult by name (fields,
// display levels, named formats, data-type names) with the picture cache.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/collections/object.h"
#include "core/unicode/ustring.h"
#include "layout/title/buffered_graphic.h"

class CFormat;
class CFormatList;
class CUnicodeFontMap;
class IQelDataTypeManager;

class CTitle : public CObject {
 public:
  // Bits of the option word.
  static constexpr std::uint32_t kContinuousText = 0x0001;
  static constexpr std::uint32_t kBibleNavigated = 0x0002;
  static constexpr std::uint32_t kScriptureText = 0x0008;

  // Only the first 32 fields have a bit.
  static constexpr int kMaxFieldBits = 32;

  // What the data-type name cache keeps of a name.
  struct DataTypeNameInfo {
    bool isHyperlink = false;
    std::int32_t color = -1;  // 0x00BBGGRR; -1 none, -2 the hot-link colour
  };

  CTitle();
  CTitle(const CTitle&) = delete;
  CTitle& operator=(const CTitle&) = delete;
  ~CTitle() override;
  MFCObjectType GetObjectType() const override { return MFCObjectType::Title; }

  // May be null: a title whose tables are not read has none.
  CFormatList* GetFormatList() const { return formatList_.get(); }
  void SetFormatList(std::unique_ptr<CFormatList> list);

  // --- Title data read with the title ---
  std::uint32_t GetOptions() const { return options_; }
  void SetOptions(std::uint32_t options) { options_ = options; }
  bool IsScriptureText() const { return (options_ & kScriptureText) != 0; }
  std::int32_t GetFirstArticle() const { return firstArticle_; }
  void SetFirstArticle(std::int32_t article) { firstArticle_ = article; }
  // The maps of the lemma and gloss fonts; null when the title names none.
  CUnicodeFontMap* GetLemmaFontMap() const { return lemmaFontMap_; }
  CUnicodeFontMap* GetGlossFontMap() const { return glossFontMap_; }
  void SetLemmaFontMap(CUnicodeFontMap* map) { lemmaFontMap_ = map; }
  void SetGlossFontMap(CUnicodeFontMap* map) { glossFontMap_ = map; }

  // --- Fields ---
  // A field's number is its place + 1, its bit 1 << place; names compare
  // exactly.
  int GetFieldCount() const { return static_cast<int>(fields_.size()); }
  // The number, or 0 when absent.
  int GetFieldIndex(std::string_view name) const;
  // The bit, or 0 when absent or past the 32nd field.
  std::uint32_t GetFieldBit(std::string_view name) const;
  // The bit; an absent name is appended while fewer than 32 fields exist,
  // else 0 and the list stays as it is.
  std::uint32_t GetFieldBitAdd(std::string_view name);
  // The name of field `number` (from 1); empty out of range.
  std::string GetFieldName(int number) const;
  // The names of the first 32 fields whose bits are in the mask, joined by
  // one space, into `out`. Answers the field count.
  int GetFieldNames(std::uint32_t mask, std::string& out) const;
  // The list as stored: any number of names, empty ones left out.
  void ClearFields() { fields_.clear(); }
  void AppendFieldName(std::string name);
  // Adds the fields every title of its kind has: for Scripture "bible",
  // "words-of-christ" when a format shows it, "lemma" and "gloss" with their
  // font maps; for every title not starting at article 0 "footnote".
  void AddStandardFields();

  // --- Display levels ---
  // The number of the name; an absent one gets the next number with `add`,
  // else -1.
  std::int32_t GetDisplayLevel(std::string_view name, bool add);
  int GetDisplayLevelCount() const { return static_cast<int>(levelNames_.size()); }
  // The name of level `level`; empty out of range.
  std::string GetDisplayLevelName(std::int32_t level) const;
  void ClearDisplayLevels();

  // --- Named formats ---
  // Formats belong to the format list; null when absent.
  CFormat* GetNamedFormat(std::string_view name) const;
  void SetNamedFormat(std::string_view name, CFormat* format);
  // Leaves only "default", the runtime-text format (nothing without a
  // format list).
  void ResetNamedFormats();

  // --- Data-type names ---
  // The cached answers for the name, asked of the WordLink data types on
  // first request; `refresh` asks again.
  const DataTypeNameInfo& GetDataTypeNameInfo(const unicode::ustring& name, bool refresh = false);
  bool IsHyperlinkDataType(const unicode::ustring& name) { return GetDataTypeNameInfo(name).isHyperlink; }

  // --- Other tables ---
  // Not owned. The tag is copied; null keeps none.
  void SetDataTypeManager(IQelDataTypeManager* manager, const char16_t* language);
  IQelDataTypeManager* GetDataTypeManager() const { return dataTypeManager_; }
  // Null when no tag was given.
  const char16_t* GetDataTypeLanguage() const { return dataTypeLanguage_ ? dataTypeLanguage_->c_str() : nullptr; }
  bool IsBible() const { return (options_ & kBibleNavigated) != 0 || hasBibleDataType_; }
  void SetHasBibleDataType(bool flag) { hasBibleDataType_ = flag; }
  const unicode::ustring& GetStoredResourceId() const { return storedResourceId_; }
  // Null or empty clears the identifier.
  void SetStoredResourceId(const char16_t* id);
  // Not provided on this platform: logs the port line.
  void SetNotificationTarget(void* target);

  CBufferedGraphicList& GetPictureCache() { return pictures_; }

  // --- Fonts ---
  // The face that replaces "Times New Roman"; empty at first.
  const unicode::ustring& GetDefaultFont() const { return defaultFont_; }

  // Gives every font-name entry its loaded face back, then, with
  // `substitute`, the Unicode face of an eight-bit special font; with
  // `resetScale` the fonts are scaled to zoom 100 again. Answers whether
  // anything changed (always with `resetScale`).
  bool RefreshFonts(bool resetScale, bool substitute);
  // Entries whose loaded face is a special font of the language take the
  // face. Answers whether an entry changed.
  bool SubstituteFontForLanguage(std::u16string_view language, std::u16string_view face);
  // Entries whose loaded face is `loadedFace` (ignoring case) take
  // `newFace`. Answers whether an entry changed.
  bool ReplaceLoadedFace(std::string_view loadedFace, std::string_view newFace);
  // Makes the face the default font and the face of the entries loaded as
  // "Times New Roman". False when it is the default font already.
  bool SetDefaultFont(std::u16string_view face);

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
  };
  using NameMap = std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>>;
  using FormatMap = std::unordered_map<std::string, CFormat*, NameHash, std::equal_to<>>;

  void AddRuntimeTextFormat();

  std::unique_ptr<CFormatList> formatList_;
  std::uint32_t options_ = 0;
  std::int32_t firstArticle_ = 0;
  CUnicodeFontMap* lemmaFontMap_ = nullptr;
  CUnicodeFontMap* glossFontMap_ = nullptr;

  std::vector<std::string> fields_;
  NameMap levels_;
  std::vector<std::string> levelNames_;
  FormatMap namedFormats_;
  std::map<unicode::ustring, DataTypeNameInfo> dataTypeNames_;
  IQelDataTypeManager* dataTypeManager_ = nullptr;
  std::optional<unicode::ustring> dataTypeLanguage_;
  bool hasBibleDataType_ = false;
  unicode::ustring storedResourceId_;
  CBufferedGraphicList pictures_;
  unicode::ustring defaultFont_;
};
