// What the operands and operators of a text query read of the open title,
// each behind a narrow interface so that the algorithms do not depend on
// how a title is laid out or indexed:
// - `ISearchHitReader`: the hits of one look-up in an older index;
// - `ITextQueryIndexes`: the title's older indexes (word, Bible word, phrase
//   and reference), its index flag byte and languages;
// - `IArticleWords`: word steps over a loaded article (the layout engine's
//   paragraph list gives them; tests give known texts);
// - `ITextQueryStrings`: the string classes' word splitter, normalization
//   and character types (`LandedTextQueryStrings` calls CLString's, which
//   this platform answers with neutral values).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "search/textquery/search_hit.h"

class CLString;

namespace refs {
class CExtRef;
}

namespace KardoRes {

// Hits of one look-up, read forward once.
template <class Hit>
class ISearchHitReader {
 public:
  virtual ~ISearchHitReader() = default;
  // Hits in all, and those not yet read.
  virtual int32_t GetCount() const = 0;
  virtual int32_t GetRemaining() const = 0;
  // The next hit, valid until the next call; null at the end.
  virtual const Hit* Next() = 0;
};

// Hits read so far: the count less those remaining, all once none remain;
// 0 without a reader.
template <class Hit>
int32_t HitsRead(const ISearchHitReader<Hit>* reader) {
  if (reader == nullptr) return 0;
  const int32_t remaining = reader->GetRemaining();
  return remaining <= 0 ? reader->GetCount() : reader->GetCount() - remaining;
}

using WordHitReader = ISearchHitReader<SearchWordHit>;
using VerseHitReader = ISearchHitReader<SearchVerseHit>;

class ITextQueryIndexes {
 public:
  // Bits of the index flag byte.
  static constexpr uint8_t kWordIndex = 0x01;
  static constexpr uint8_t kPhraseIndex = 0x02;  // keys and topics
  static constexpr uint8_t kReferenceIndex = 0x08;
  static constexpr uint8_t kBibleWordIndex = 0x80;

  virtual ~ITextQueryIndexes() = default;

  virtual uint8_t GetIndexFlags() const = 0;
  // The languages of the title, in its order.
  virtual std::vector<uint16_t> GetLanguages() const = 0;

  // Look-ups: a reader of the hits, null when nothing is found.
  virtual std::unique_ptr<WordHitReader> FindWord(const CLString& word) = 0;
  virtual std::unique_ptr<VerseHitReader> FindBibleWord(const CLString& word) = 0;
  virtual std::unique_ptr<WordHitReader> FindKey(const CLString& key) = 0;
  virtual std::unique_ptr<WordHitReader> FindReference(const refs::CExtRef& reference) = 0;

  // Walks the keys of the word index (or the Bible word index) of a
  // language in order,
  // from the first key that begins with `first` where the index has a
  // first-character table (stopping after the last such key), else from
  // its first key. `visit` answers false to stop.
  virtual void WalkWordKeys(bool bible, int languageId, char16_t first,
                            const std::function<bool(const CLString& key)>& visit) = 0;
};

// Word steps over one article at a time.
class IArticleWords {
 public:
  virtual ~IArticleWords() = default;
  // Makes the article the one the steps run over; false when it cannot be
  // loaded.
  virtual bool LoadArticle(int32_t article) = 0;
  // The start of the word before pos (the start of the word holding pos when
  // pos lies inside one); 0 or less at the start of the article.
  virtual int32_t PreviousWordStart(int32_t pos) = 0;
  // The start of the word after pos; the article's length at its end.
  virtual int32_t NextWordStart(int32_t pos) = 0;
};

// The string classes' search operations.
class ITextQueryStrings {
 public:
  virtual ~ITextQueryStrings() = default;
  // The next word of text from pos: its bounds, false when there is none.
  virtual bool NextWord(const CLString& text, int pos, int& start, int& end) const = 0;
  // Normalizes a word, or a whole text, for comparison with index keys.
  virtual void NormalizeWord(CLString& word) const = 0;
  virtual void NormalizeText(CLString& text) const = 0;
  virtual void RemoveCharTypes(CLString& text, const std::vector<int8_t>& types) const = 0;
  virtual void ReplaceCharType(CLString& text, int type, char16_t with) const = 0;
  virtual void CollapseSpaces(CLString& text) const = 0;
  // The index of the first character of one of the types, or a negative
  // number when none is there.
  virtual int FindCharTypes(const CLString& text, const std::vector<int8_t>& types) const = 0;
  // The kind of a language (phrases expand over the title's languages of
  // the phrase's kind) and its script (words over those of the word's).
  virtual int LanguageKind(int languageId) const = 0;
  virtual int LanguageScript(int languageId) const = 0;
};

class LandedTextQueryStrings : public ITextQueryStrings {
 public:
  bool NextWord(const CLString& text, int pos, int& start, int& end) const override;
  void NormalizeWord(CLString& word) const override;
  void NormalizeText(CLString& text) const override;
  void RemoveCharTypes(CLString& text, const std::vector<int8_t>& types) const override;
  void ReplaceCharType(CLString& text, int type, char16_t with) const override;
  void CollapseSpaces(CLString& text) const override;
  int FindCharTypes(const CLString& text, const std::vector<int8_t>& types) const override;
  // The language-kind operation is not provided here: 0 for every language.
  int LanguageKind(int languageId) const override;
  // The character set of the language's record (0 when it has none).
  int LanguageScript(int languageId) const override;

  static const LandedTextQueryStrings& Instance();
};

}  // namespace KardoRes
