// ParsedReferences: reads the references that older-format text carries in
// its runs (field codes, hot-spot links, marks, pictures, annotations and
// interlinear lines) and collects them as ParsedReference records. Options
// filter what is kept; primary references (hyperlinks) stand first.
//
// The grammar of the code texts themselves lives in field_codes.cpp; every
// parse stores its results through AddReference, so the filters, the run
// window and the primary order apply to all of them. Each parse answers the
// number of references it really added.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "core/unicode/ustring.h"
#include "layout/base/parsed_reference.h"
#include "layout/base/run_references.h"

class CHotSpot;
class CLString;
class CRun;
class CTitle;
class ITitle;
class NameValueMap;

namespace HvrUtil {

class ParsedReferences {
 public:
  // Flags word.
  static constexpr std::uint32_t kParsingAnchors = 0x1;
  static constexpr std::uint32_t kDefaultTopLine = 0x2;
  static constexpr std::uint32_t kArticleRefs = 0x8;
  static constexpr std::uint32_t kLocalRefs = 0x10;
  static constexpr std::uint32_t kExactTypeMatch = 0x40;
  static constexpr std::uint32_t kNoPromotion = 0x80;
  static constexpr std::uint32_t kNoHidableText = 0x100;

  static constexpr std::uint32_t kNoWindowEnd = 0xFFFFFFFFu;

  explicit ParsedReferences(CTitle* title = nullptr);
  // The parser over a title known by its interface, as the runs and
  // paragraphs below the title know it: one that is no CTitle (a test's
  // fake) reads as no title.
  static ParsedReferences ForTitle(ITitle* title);

  void SetTitle(CTitle* title) { m_pTitle = title; }
  CTitle* GetTitle() const { return m_pTitle; }
  // Drops the references, the seen anchors and the window; flags and
  // filters stay.
  void Reset();
  // Flags to 0, type filters emptied, then Reset. The field filter stays.
  void Clear();
  std::uint32_t GetFlags() const { return flags_; }
  // Answers the old word.
  std::uint32_t SetFlags(std::uint32_t flags);
  // (0, 0, kNoWindowEnd) removes the window.
  void SetRunWindow(std::uint32_t runPosition, std::uint32_t windowStart, std::uint32_t windowEnd);
  // Options only ever add flags; repeated calls accumulate.
  void SetOptions(const NameValueMap& options);
  void SetOptionsFromText(const unicode::ustring& text);

  // --- Parses over runs ---
  int ParseRun(CRun* run);
  int ParseHotSpot(CHotSpot* hotSpot);
  int ParseMarkRun(CRun* run);
  int ParseFieldRun(CRun* run);
  int ParseFieldCodeList(CRun* run);
  int ParseAnnotationRun(CRun* run);
  int ParsePictureRun(CRun* run);
  int ParseInterlinearRun(CRun* run);

  // --- The grammar of code texts (field_codes.cpp) ---
  int ParseFieldCode(const char* code, std::uint32_t fieldBits, std::uint16_t flags, std::uint16_t flags2);
  int ParseLinkText(const char* text, std::uint16_t linkFlags);
  int ParseMarkText(const char* text, std::uint32_t fieldBits, std::uint16_t flags, std::uint16_t flags2);
  int AddMarkReferences(const std::vector<unicode::ustring>& items, std::uint32_t fieldBits, std::uint16_t flags,
                        std::uint16_t flags2);
  int AddLinkReferences(const std::vector<unicode::ustring>& items, const unicode::ustring& resourceName);
  int AddLanguageTextReferences(const CLString& text, std::uint32_t fieldBits);
  bool HasSameReference(const unicode::ustring& type, const unicode::ustring& text) const;

  // Admits and stores one reference; null when a filter refused it. The
  // field names are moved into the record. The pointer is valid until the
  // next reference is added.
  ParsedReference* AddReference(const unicode::ustring& type, const unicode::ustring& text, std::int16_t language,
                                std::uint32_t fieldBits, std::vector<unicode::ustring>* fieldNames = nullptr);

  // --- Results ---
  int GetCount() const { return static_cast<int>(references_.size()); }
  const ParsedReference& GetReference(int i) const { return references_.at(static_cast<std::size_t>(i)); }
  const std::vector<ParsedReference>& GetReferences() const { return references_; }
  int GetPrimaryCount() const { return primaryCount_; }
  bool HasReferences() const { return primaryCount_ != 0; }
  std::uint32_t GetFieldMask() const { return fieldMask_; }

 private:
  struct CodeSpan {
    std::uint32_t start = ParsedReference::kNoSpan;
    std::uint32_t length = ParsedReference::kNoSpan;
  };

  bool matchesType(const std::set<unicode::ustring>& types, const unicode::ustring& type) const;
  bool admitsWindow() const;
  int parseInlineNumbers(const char* code, std::uint32_t fieldBits, std::uint16_t flags);
  int parseMorphologyCode(const char* code, std::uint32_t fieldBits);
  int parseNumberedCode(const char* code, std::uint32_t fieldBits, std::uint16_t flags);
  int parseEqualsCode(const char* code, std::uint32_t fieldBits, std::uint16_t flags, std::uint16_t flags2);
  int parseMacro(const char* code, std::uint32_t fieldBits);
  int addTextReference(const char* type, const unicode::ustring& text, std::uint32_t fieldBits);

  std::vector<ParsedReference> references_;
  CTitle* m_pTitle = nullptr;
  std::int32_t primaryCount_ = 0;
  std::uint32_t currentFieldBits_ = 0;
  std::uint32_t flags_ = 0;
  std::set<std::uint32_t> seenAnchors_;
  std::set<unicode::ustring> includeTypes_;
  std::set<unicode::ustring> excludeTypes_;
  std::set<unicode::ustring> fieldFilterNames_;
  std::uint32_t fieldMask_ = 0xFFFFFFFFu;
  std::uint32_t windowPosition_ = 0;
  std::uint32_t windowStart_ = 0;
  std::uint32_t windowEnd_ = kNoWindowEnd;
  std::optional<CodeSpan> codeEntry_;
};

// --- Free helpers ---

// The references of a run read by the parser over `title` (as ForTitle),
// `options` given through SetOptionsFromText when not empty.
std::vector<ParsedReference> ReadRunReferences(ITitle* title, CRun& run, RunReferenceKind kind,
                                               std::u16string_view options = {});

// IRunReferences over a title known by its interface (may be null).
class TitleRunReferences final : public IRunReferences {
 public:
  explicit TitleRunReferences(ITitle* title) : title_(title) {}
  std::vector<ParsedReference> ReadRunReferences(CRun& run, RunReferenceKind kind,
                                                 std::u16string_view options = {}) override {
    return HvrUtil::ReadRunReferences(title_, run, kind, options);
  }

 private:
  ITitle* title_;
};

// "strongs+h", "strongs+g", "gk+h", "gk+g", "tvm" and "louw", exactly.
bool IsInlineNumberType(const unicode::ustring& dataType);
// Every unit a space, U+FEFF or NUL.
bool IsBlankText(const char16_t* units, std::size_t count);
// Head before the first ".", tail after it; without a "." the head is the
// whole text and the tail is left as it was.
void SplitAtPoint(const unicode::ustring& text, unicode::ustring& head, unicode::ustring& tail);
// A Bible reference text of a link or mark as data-type reference items.
// Answers the number of items.
int ParseBibleReferenceText(CTitle* title, const char* text, std::vector<unicode::ustring>& items,
                            unicode::ustring* resourceName);
// "text+" and the primary language tag; the text tagged with its language
// and escaped as string reference text.
void MakeLanguageTextReference(const unicode::ustring& text, std::uint16_t languageId, unicode::ustring& type,
                               unicode::ustring& outText);

}  // namespace HvrUtil
