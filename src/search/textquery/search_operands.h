// The leaves of a text query: a word (or word pattern), a key, a Bible
// reference and a cross-reference. The parser hands each its text through
// Parse, which stores it or refuses it with a code; evaluation looks the
// text up in the title's older indexes (ITextQueryIndexes of the search
// context) and streams the hits found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "refs/ref/ext_ref.h"
#include "search/textquery/search_node.h"
#include "search/textquery/title_seams.h"
#include "text/lstring/lstring.h"

namespace KardoRes {

// Codes of the operands' parse operations and of Prepare.
inline constexpr int32_t kWordNotPattern = -103;
inline constexpr int32_t kWordStarAlone = -129;
inline constexpr int32_t kKeyEmpty = -106;
inline constexpr int32_t kKeyNotPattern = -107;
inline constexpr int32_t kKeyStarAlone = -130;
inline constexpr int32_t kRefEmpty = -108;
inline constexpr int32_t kRefLanguage = -109;
inline constexpr int32_t kXRefEmpty = -110;
inline constexpr int32_t kXRefRefused = -111;

// A wildcard expands to at most this many index words.
inline constexpr int32_t kMostExpandedWords = 8192;

// "*", "?" or "[" outside an escape.
bool IsWildcardPattern(const CLString& pattern);

class CSearchWord : public CSearchOperand {
 public:
  explicit CSearchWord(CSearchContext* context);
  CSearchWord(CSearchContext* context, const CLString& pattern);

  // 0, kWordStarAlone or kWordNotPattern.
  int32_t Parse(const char16_t* text);
  const CLString& GetPattern() const { return pattern_; }

  int32_t Evaluate(bool wordsWanted, bool versesWanted) override;
  const SearchWordHit* NextWordHit() override;
  // Skips the verses outside the search's verse ranges.
  const SearchVerseHit* NextVerseHit() override;
  int32_t GetWordHitIndex() const override;
  int32_t GetVerseHitIndex() const override;
  int32_t GetWordHitCount() const override;
  int32_t GetVerseHitCount() const override;
  std::unique_ptr<CSearchNode> Clone() const override;
  // Expands the word per language and a wildcard into index words.
  int32_t Prepare(CObArray2& list, int32_t index) override;
  bool FormatText(CMLString& out) const override;

 private:
  // The sorted, distinct index words that match the pattern in language.
  void CollectIndexWords(const CLString& pattern, std::vector<std::u16string>& words) const;

  CLString pattern_;
  std::unique_ptr<WordHitReader> words_;
  std::unique_ptr<VerseHitReader> verses_;
};

class CSearchKey : public CSearchOperand {
 public:
  explicit CSearchKey(CSearchContext* context);

  // 0, kKeyEmpty, kKeyStarAlone or kKeyNotPattern.
  int32_t Parse(const char16_t* text);
  const CLString& GetPattern() const { return pattern_; }

  int32_t Evaluate(bool wordsWanted, bool versesWanted) override;
  const SearchWordHit* NextWordHit() override;
  const SearchVerseHit* NextVerseHit() override { return nullptr; }
  int32_t GetWordHitIndex() const override;
  int32_t GetVerseHitIndex() const override { return 0; }
  int32_t GetWordHitCount() const override;
  int32_t GetVerseHitCount() const override { return 0; }
  std::unique_ptr<CSearchNode> Clone() const override;
  bool FormatText(CMLString& out) const override;

 private:
  CLString pattern_;
  std::unique_ptr<WordHitReader> hits_;
  SearchWordHit record_{-1, 0, 0};  // the hits are handed out through it
};

class CSearchRef : public CSearchOperand {
 public:
  explicit CSearchRef(CSearchContext* context);

  // 0, kRefLanguage or kRefEmpty.
  int32_t Parse(const char16_t* text);
  const refs::CExtRef& GetReference() const { return reference_; }

  int32_t Evaluate(bool wordsWanted, bool versesWanted) override;
  const SearchWordHit* NextWordHit() override;
  const SearchVerseHit* NextVerseHit() override { return nullptr; }
  int32_t GetWordHitIndex() const override;
  int32_t GetVerseHitIndex() const override { return 0; }
  int32_t GetWordHitCount() const override;
  int32_t GetVerseHitCount() const override { return 0; }
  std::unique_ptr<CSearchNode> Clone() const override;
  bool FormatText(CMLString& out) const override;

 private:
  refs::CExtRef reference_;
  std::unique_ptr<WordHitReader> hits_;
};

// Refuses every text, so it is never evaluated; its evaluation is not
// provided and finds nothing.
class CSearchXRef : public CSearchOperand {
 public:
  explicit CSearchXRef(CSearchContext* context);
  MFCObjectType GetObjectType() const override { return MFCObjectType::SearchXRef; }

  // kXRefEmpty or kXRefRefused.
  int32_t Parse(const char16_t* text);
  const std::string& GetResourceName() const { return resourceName_; }
  long GetNumber() const { return number_; }

  int32_t Evaluate(bool wordsWanted, bool versesWanted) override;
  const SearchWordHit* NextWordHit() override { return nullptr; }
  const SearchVerseHit* NextVerseHit() override;
  int32_t GetWordHitIndex() const override { return 0; }
  int32_t GetVerseHitIndex() const override { return 0; }
  int32_t GetWordHitCount() const override { return 0; }
  int32_t GetVerseHitCount() const override { return 0; }
  std::unique_ptr<CSearchNode> Clone() const override;
  bool FormatText(CMLString& out) const override;

 private:
  std::string resourceName_;
  long number_ = 0;
};

}  // namespace KardoRes
