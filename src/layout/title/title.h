// CTitle: an open title of the older resource format as the layout engine
// sees it, over its title file (form "GTTL") and its book index file (form
// "BIDX"). Open reads the title's information, tables and title data and
// opens the book index; LoadArticle reads one article record of "tart" into
// a CArticle. Beside those: the format list with the font operations over
// its font-name table, the small tables other parts consult by name (fields,
// display levels, named formats, data-type names), the picture cache and the
// anchors of the loaded articles. One thread at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/collections/object.h"
#include "core/unicode/ustring.h"
#include "layout/article/article.h"
#include "layout/article/article_cache.h"
#include "layout/base/article_anchors.h"
#include "layout/base/title_interface.h"
#include "layout/base/title_pictures.h"
#include "layout/title/buffered_graphic.h"
#include "text/mlstring/mlstring.h"

class CFEdit;
class CFormat;
class CFormatList;
class CInterlinearData;
class CParaStyleTable;
class CUnicodeFontMap;
class IQelDataTypeManager;
class IQelDataTypeOptions;

namespace indexes {
class CBkIndex;
}

namespace input {
class File;
}

namespace riff {
class Chunk;
}

class CTitle : public CObject, public HvrUtil::CHasArticleCacheImpl, public ITitle, public ITitlePictures {
 public:
  // Bits of the option word.
  static constexpr std::uint32_t kContinuousText = 0x0001;
  static constexpr std::uint32_t kBibleNavigated = 0x0002;
  static constexpr std::uint32_t kWindowOption = 0x0004;
  static constexpr std::uint32_t kScriptureText = 0x0008;
  static constexpr std::uint32_t kOwnTextOptions = 0x0800;
  // Bits of the title flags.
  static constexpr std::uint32_t kNumberedFromZero = 0x0040;
  // Bits of the tvm-link flags, set by the resource that opens the title:
  // its metadata links a "tvm" data type, or it does not (or the resource is
  // "NASB95").
  static constexpr std::uint32_t kTvmLinked = 0x0001;
  static constexpr std::uint32_t kTvmNotLinked = 0x0002;

  static constexpr std::uint32_t kDefaultTextOptions = 7;
  static constexpr std::uint16_t kDefaultLanguage = 1033;
  // Article records larger than this expand to nothing: a record length is
  // read from the file and must not decide an allocation on its own.
  static constexpr std::uint32_t kDefaultMaxArticleBytes = 64u << 20;
  // The expander's input is fed in pieces of this size.
  static constexpr std::size_t kExpandChunkBytes = 16384;

  // The "bkid" record.
  struct Version {
    std::uint16_t type = 0;
    std::uint16_t subtype = 0;
    std::uint32_t publisher = 0;
    std::uint16_t date = 0;  // days since 1 January 1980
  };

  // What GetFontMaps answers.
  struct FontMaps {
    std::uint16_t lemmaLanguage = kDefaultLanguage;
    CUnicodeFontMap* lemmaMap = nullptr;
    std::uint16_t glossLanguage = kDefaultLanguage;
    CUnicodeFontMap* glossMap = nullptr;
  };

  // Only the first 32 fields have a bit.
  static constexpr int kMaxFieldBits = 32;

  // What the data-type name cache keeps of a name.
  struct DataTypeNameInfo {
    bool isHyperlink = false;
    std::int32_t color = -1;  // 0x00BBGGRR; -1 none, -2 the hot-link colour
  };

  // A title without files: for the tables alone.
  CTitle();
  // Neither file is owned; both must outlive the title.
  CTitle(input::File* titleFile, input::File* indexFile);
  CTitle(const CTitle&) = delete;
  CTitle& operator=(const CTitle&) = delete;
  ~CTitle() override;
  MFCObjectType GetObjectType() const override { return MFCObjectType::Title; }

  // --- Opening and articles (title_open.cpp, title_article.cpp) ---
  // True when the tables were read, else whether the book index was opened.
  bool Open();
  // Reads article `article` (-1: the default article; past the last: the
  // last) into `target` (null: the current article). False, the target
  // reset, when the record is missing or unreadable; input errors of the
  // record itself pass through with the target reset.
  bool LoadArticle(std::uint32_t article, CArticle* target, CFEdit* window, std::uint16_t loadOption);
  // The article holding the named context; false when the book has no
  // context of that name.
  bool LoadArticleByContext(const char* name, CArticle* target, CFEdit* window);
  void ReleaseCurrentArticle() { current_.Reset(); }
  CArticle& GetCurrentArticle() { return current_; }
  // The largest article record LoadArticle accepts.
  void SetMaxArticleBytes(std::uint32_t bytes) { maxArticleBytes_ = bytes; }
  std::uint32_t GetMaxArticleBytes() const { return maxArticleBytes_; }
  // Grid positions an HTML table may have; a larger grid fails its article.
  void SetMaxTableCells(std::uint32_t cells) { maxTableCells_ = cells; }
  std::uint32_t GetMaxTableCells() override { return maxTableCells_; }

  // --- Loaded-article map ---
  void AddArticleAnchors(std::uint32_t article, std::uint32_t firstAnchor,
                         std::shared_ptr<const ArticleAnchors> anchors) override;
  // -1 deletes the whole map.
  void ReleaseArticle(std::uint32_t article) override;
  // The anchor of global number `anchor`; null for -1 or when no loaded
  // article holds it.
  const ArticleAnchor* FindAnchor(std::uint32_t anchor) const;
  // Null until the first article with anchors is loaded.
  const CArticleAnchorTable* GetArticleMap() const { return articleMap_.get(); }

  // May be null: a title whose tables are not read has none.
  CFormatList* GetFormatList() const { return formatList_.get(); }
  CFormatList* GetFormatList() override { return formatList_.get(); }
  void SetFormatList(std::unique_ptr<CFormatList> list);
  CParaStyleTable* GetStyleTable() const { return styleTable_.get(); }

  // --- Title data read with the title ---
  std::uint32_t GetOptions() const { return options_; }
  std::uint32_t GetOptions() override { return options_; }
  void SetOptions(std::uint32_t options) { options_ = options; }
  bool IsContinuousText() const { return (options_ & kContinuousText) != 0; }
  bool IsBibleNavigated() const { return (options_ & kBibleNavigated) != 0; }
  bool GetWindowOption() const { return (options_ & kWindowOption) != 0; }
  bool IsScriptureText() const { return (options_ & kScriptureText) != 0; }
  std::uint32_t GetTitleFlags() const { return titleFlags_; }
  std::uint32_t GetTitleFlags() override { return titleFlags_; }
  void SetTitleFlags(std::uint32_t flags) override { titleFlags_ = flags; }
  std::int32_t GetFirstArticle() const;
  std::int32_t GetFirstArticle() override { return std::as_const(*this).GetFirstArticle(); }
  std::int32_t GetLastArticle() const;
  std::int32_t GetLastArticle() override { return std::as_const(*this).GetLastArticle(); }
  std::int32_t GetArticleCount() const;
  void SetFirstArticle(std::int32_t article) { firstArticle_ = static_cast<std::uint32_t>(article); }
  void SetLastArticle(std::int32_t article) { lastArticle_ = static_cast<std::uint32_t>(article); }
  std::uint32_t GetDefaultArticle() const { return defaultArticle_; }
  unsigned GetTextOptions() override { return textOptions_; }
  std::uint32_t GetBandColorMask() const { return bandColorMask_; }
  // The colour of the lowest of the six mask bits set in `bits`; 0 when none.
  std::uint32_t GetBandColor(std::uint32_t bits) const;
  const Version& GetVersion() const { return version_; }
  const CMLString& GetTitle() const { return title_; }
  const CMLString& GetAbbreviation() const { return abbreviation_; }
  const CMLString& GetCopyright() const { return texts_[1]; }
  const CMLString& GetAuthor() const { return texts_[2]; }
  const CMLString& GetSubtitle() const { return texts_[3]; }
  std::string_view GetResourceName() override { return resourceName_; }
  const std::string& GetResourceNameText() const { return resourceName_; }
  // Without spaces, lower case; empty for the default map.
  std::string_view GetRefMapName() override { return refMapName_; }
  // Stored as given: a resource document naming the map sets it.
  void SetRefMapName(std::string name) { refMapName_ = std::move(name); }
  char GetMarkerCharacter(int index) override;
  FontMaps GetFontMaps() const;
  const std::string& GetLemmaFontName() const { return lemmaFontName_; }
  const std::string& GetGlossFontName() const { return glossFontName_; }
  const std::string& GetWordLinkName() const { return wordLinkName_; }
  std::uint16_t GetWordLinkLanguage() const { return wordLinkLanguage_; }
  const std::string& GetWordLinkFontName() const { return wordLinkFontName_; }
  CUnicodeFontMap* GetWordLinkFontMap() const { return wordLinkFontMap_; }
  bool HasMarcRecord() const { return hasMarc_; }
  // Not provided on this platform: logs the port line; `text` stays as it is.
  bool GetMarcRecord(std::string& text) const;
  indexes::CBkIndex* GetBkIndex() override { return bookIndex_.get(); }
  bool HasBookIndexEntries() const;
  input::File* GetTitleFile() const { return titleFile_; }
  input::File* GetIndexFile() const { return indexFile_; }
  CInterlinearData* GetInterlinearData(bool create) override;
  // The maps of the lemma and gloss fonts; null when the title names none.
  CUnicodeFontMap* GetLemmaFontMap() const { return lemmaFontMap_; }
  CUnicodeFontMap* GetGlossFontMap() const { return glossFontMap_; }
  void SetLemmaFontMap(CUnicodeFontMap* map) { lemmaFontMap_ = map; }
  void SetGlossFontMap(CUnicodeFontMap* map) { glossFontMap_ = map; }

  // --- Fields ---
  // A field's number is its place + 1, its bit 1 << place; names compare
  // exactly.
  int GetFieldCount() const { return static_cast<int>(fields_.size()); }
  int GetFieldCount() override { return std::as_const(*this).GetFieldCount(); }
  // The number, or 0 when absent.
  int GetFieldIndex(std::string_view name) const;
  // The bit, or 0 when absent or past the 32nd field.
  std::uint32_t GetFieldBit(std::string_view name) const;
  std::uint32_t GetFieldBit(std::string_view name) override { return std::as_const(*this).GetFieldBit(name); }
  // The bit; an absent name is appended while fewer than 32 fields exist,
  // else 0 and the list stays as it is.
  std::uint32_t GetFieldBitAdd(std::string_view name);
  // The name of field `number` (from 1); empty out of range.
  std::string GetFieldName(int number) const;
  std::string GetFieldName(int number) override { return std::as_const(*this).GetFieldName(number); }
  // The names of the first 32 fields whose bits are in the mask, joined by
  // one space, into `out`. Answers the field count.
  int GetFieldNames(std::uint32_t mask, std::string& out) const;
  int GetFieldNames(std::uint32_t mask, std::string& out) override {
    return std::as_const(*this).GetFieldNames(mask, out);
  }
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
  CFormat* GetNamedFormat(std::string_view name) override { return std::as_const(*this).GetNamedFormat(name); }
  void SetNamedFormat(std::string_view name, CFormat* format) override;
  // Leaves only "default", the runtime-text format (nothing without a
  // format list).
  void ResetNamedFormats();

  // --- Data-type names ---
  // The cached answers for the name, asked of the WordLink data types on
  // first request; `refresh` asks again.
  const DataTypeNameInfo& GetDataTypeNameInfo(const unicode::ustring& name, bool refresh = false);
  bool IsHyperlinkDataType(const unicode::ustring& name) { return GetDataTypeNameInfo(name).isHyperlink; }
  // The run's format in the colours of its references' data types or, when
  // none has one, of its language's text data type (title_styles.cpp). The
  // stored link styling of a run with references gives way to them unless
  // bit 0x8000 of the option word keeps stored styles.
  CFormat* ApplyDataTypeStyle(CFormat* format, const CRun& run) override;

  // --- Other tables ---
  // Not owned. The tag is copied; null keeps none.
  void SetDataTypeManager(IQelDataTypeManager* manager, const char16_t* language);
  // Options of reference display are not taken by the title on this
  // platform: logs the port notice only.
  void SetDataTypeOptions(IQelDataTypeOptions* options);
  IQelDataTypeManager* GetDataTypeManager() const { return dataTypeManager_; }
  IQelDataTypeManager* GetDataTypeManager() override { return dataTypeManager_; }
  // Null when no tag was given.
  const char16_t* GetDataTypeLanguage() const { return dataTypeLanguage_ ? dataTypeLanguage_->c_str() : nullptr; }
  const char16_t* GetDataTypeLanguage() override { return std::as_const(*this).GetDataTypeLanguage(); }
  bool IsBible() const { return (options_ & kBibleNavigated) != 0 || hasBibleDataType_; }
  void SetHasBibleDataType(bool flag) { hasBibleDataType_ = flag; }
  const unicode::ustring& GetStoredResourceId() const { return storedResourceId_; }
  std::uint32_t GetTvmLinkFlags() const { return tvmLinkFlags_; }
  void SetTvmLinkFlags(std::uint32_t flags) { tvmLinkFlags_ = flags; }
  // The two size parameters that a resource's settings give the title.
  void SetSizeParameters(std::uint32_t first, std::uint32_t second) { sizeParameters_ = {first, second}; }
  std::pair<std::uint32_t, std::uint32_t> GetSizeParameters() const { return sizeParameters_; }
  // Null or empty clears the identifier.
  void SetStoredResourceId(const char16_t* id);
  // Not provided on this platform: logs the port line.
  void SetNotificationTarget(void* target);

  // --- Pictures (title_pictures.cpp) ---
  CBufferedGraphicList& GetPictureCache() { return pictures_; }
  ITitlePictures* GetPictures() override { return this; }
  // The title file; null for a title without files.
  input::File* GetChunkFile() override { return titleFile_; }
  // The cached picture of the name with one more use, moved to the head.
  CHGraph* FindGraphic(std::string_view name) override;
  // A new entry used once; the cache may drop the oldest entry without use.
  CHGraph* AddGraphic(std::string_view name, std::unique_ptr<CHGraph> picture) override;
  // One use fewer for the entry holding the picture; a picture the cache
  // does not hold, or one without uses, is left alone.
  void ReleaseGraphic(CHGraph* picture) override;
  // The display flags are the title flags.
  std::uint32_t GetDisplayFlags() override { return titleFlags_; }
  void SetDisplayFlags(std::uint32_t flags) override { titleFlags_ = flags; }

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
  // Makes the face the default font and the face of the entries and
  // formats loaded as "Times New Roman", except those a script font holds.
  // False when it is the default font already.
  bool SetDefaultFont(std::u16string_view face);
  // The user's family for text of a language ("el", "he", "syr"): the
  // entries whose loaded face is a special font of the language and the
  // formats of that language take it, and their fonts are made again.
  // Answers whether a face changed; another language changes nothing.
  bool SetScriptFont(std::u16string_view language, std::u16string_view family);
  // Every entry and format back to the face it had once the title was open
  // (eight-bit special fonts substituted, the default font in place of
  // "Times New Roman"). Answers whether a face changed.
  bool ResetFontMap();

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
  };
  using NameMap = std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>>;
  using FormatMap = std::unordered_map<std::string, CFormat*, NameHash, std::equal_to<>>;

  void AddRuntimeTextFormat();

  // Open's steps (title_open.cpp).
  void ReadInformation(const riff::Chunk& root);
  bool ReadTables();
  void ReadTitleData(input::File& data);
  bool BuildBookIndex();
  void ReadLemmaFonts(input::File& data);
  void ReadWordLink(input::File& data);
  void ReadInterlinear(input::File& data, bool withNames);
  void ReadFieldNames(input::File& data);
  void ReadDisplayLevels(input::File& data);
  void MarkInterlinearFields();
  // LoadArticle's record (title_article.cpp): the article's bytes.
  std::vector<std::uint8_t> ReadArticleRecord(input::File& tart, std::uint32_t offset);

  // The article LoadArticle fills without a target. Declared first so that
  // it goes last, after the tables its runs use.
  CArticle current_;
  input::File* titleFile_ = nullptr;
  input::File* indexFile_ = nullptr;

  CMLString title_;
  std::string firstShortText_;
  CMLString abbreviation_;
  std::string resourceName_;
  CMLString texts_[6];  // text 3, copyright, author, subtitle, text 7, text 8
  std::string refMapName_;
  Version version_;

  std::uint32_t defaultArticle_ = 0;
  std::uint32_t options_ = 0;
  std::uint32_t titleFlags_ = 0;
  std::uint32_t firstArticle_ = 0;
  std::uint32_t lastArticle_ = 0;
  std::uint32_t stored16_ = 0;
  std::uint32_t stored28_ = 0;
  std::uint32_t bandColorMask_ = 0;
  std::uint32_t bandColors_[6] = {0, 0, 0, 0, 0, 0};
  std::uint32_t articleCount_ = 0;
  char codeCharacters_[12] = {};
  std::uint32_t textOptions_ = kDefaultTextOptions;
  std::uint32_t maxArticleBytes_ = kDefaultMaxArticleBytes;
  std::uint32_t maxTableCells_ = kDefaultMaxTableCells;
  std::uint32_t tvmLinkFlags_ = 0;
  std::pair<std::uint32_t, std::uint32_t> sizeParameters_{0, 0};

  std::unique_ptr<CFormatList> formatList_;
  std::unique_ptr<CParaStyleTable> styleTable_;
  std::uint16_t lemmaLanguage_ = kDefaultLanguage;
  std::string lemmaFontName_;
  CUnicodeFontMap* lemmaFontMap_ = nullptr;
  std::uint16_t glossLanguage_ = kDefaultLanguage;
  std::string glossFontName_;
  CUnicodeFontMap* glossFontMap_ = nullptr;
  std::unique_ptr<CInterlinearData> interlinear_;
  std::string wordLinkName_;
  std::uint16_t wordLinkLanguage_ = kDefaultLanguage;
  std::string wordLinkFontName_;
  CUnicodeFontMap* wordLinkFontMap_ = nullptr;
  bool hasMarc_ = false;
  std::unique_ptr<indexes::CBkIndex> bookIndex_;
  std::unique_ptr<CArticleAnchorTable> articleMap_;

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
  // The faces formats were loaded with, by format number, for the formats
  // whose own face the default or a script font changed.
  std::map<int, std::string> loadedFormatFaces_;
  // The formats and font-name entries a script font holds: the default
  // font leaves them alone until the map is reset.
  std::set<int> scriptFormats_;
  std::set<int> scriptEntries_;
};
