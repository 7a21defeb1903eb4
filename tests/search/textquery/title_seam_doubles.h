// Doubles of what a text query reads of the open title: older indexes that
// hand out given hits, word steps over known article texts, and string
// operations that split at spaces and lower-case ASCII.
#pragma once

#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "refs/ref/ext_ref.h"
#include "search/textquery/title_seams.h"
#include "text/lstring/lstring.h"

namespace KardoRes::testing {

// Each unit is cut to a char, so the result is faithful only for single-byte characters; the fakes
// use it to turn query texts into map keys.
inline std::string narrow(const CLString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out.push_back(static_cast<char>(text.GetAt(i)));
  return out;
}

// Widens byte by byte without decoding, so the text should be plain ASCII; a UTF-8 sequence would
// become several units.
inline CLString wide(const std::string& text, int language = 1033) {
  std::u16string units(text.begin(), text.end());
  return CLString(language, units.c_str(), static_cast<int>(units.size()));
}

// Hands out its own copy of the hits in the given order. The pointer from Next points into that
// copy, so it is valid only while the reader lives.
template <class Hit>
class VectorReader : public ISearchHitReader<Hit> {
 public:
  explicit VectorReader(std::vector<Hit> hits) : hits_(std::move(hits)) {}
  int32_t GetCount() const override { return static_cast<int32_t>(hits_.size()); }
  // Counts down as Next is called, while GetCount stays: of three hits, after one Next, two remain
  // and the count is still three.
  int32_t GetRemaining() const override { return static_cast<int32_t>(hits_.size() - next_); }
  const Hit* Next() override { return next_ < hits_.size() ? &hits_[next_++] : nullptr; }

 private:
  std::vector<Hit> hits_;
  size_t next_ = 0;
};

// Lookups go by the exact narrowed key, and a key that is not in its map gives a null reader, not
// an empty one. Each Find call is noted in lookedUp with a prefix for its kind, so a test can tell
// which lookups were made and in which order.
class FakeIndexes : public ITextQueryIndexes {
 public:
  uint8_t flags = kWordIndex | kBibleWordIndex | kPhraseIndex | kReferenceIndex;
  std::vector<uint16_t> languages = {1033};
  std::map<std::string, std::vector<SearchWordHit>> words, keys;
  std::map<std::string, std::vector<SearchVerseHit>> bibleWords;
  std::map<int, std::vector<SearchWordHit>> references;
  std::vector<std::string> wordKeys, bibleWordKeys;  // sorted, as an index holds them
  // When false, WalkWordKeys ignores the first character and offers the keys of the whole list, so
  // the visitor has to do the filtering.
  bool firstCharacterTable = true;
  std::vector<std::string> lookedUp;

  uint8_t GetIndexFlags() const override { return flags; }
  std::vector<uint16_t> GetLanguages() const override { return languages; }
  std::unique_ptr<WordHitReader> FindWord(const CLString& word) override {
    return find(words, "word:" + narrow(word), narrow(word));
  }
  std::unique_ptr<VerseHitReader> FindBibleWord(const CLString& word) override {
    lookedUp.push_back("bible:" + narrow(word));
    auto it = bibleWords.find(narrow(word));
    if (it == bibleWords.end()) return nullptr;
    return std::make_unique<VectorReader<SearchVerseHit>>(it->second);
  }
  std::unique_ptr<WordHitReader> FindKey(const CLString& key) override { return find(keys, "key:" + narrow(key), narrow(key)); }
  // References are matched by their number alone, and noted as "ref:" and that number.
  std::unique_ptr<WordHitReader> FindReference(const refs::CExtRef& reference) override {
    lookedUp.push_back("ref:" + std::to_string(reference.GetNumber()));
    auto it = references.find(reference.GetNumber());
    if (it == references.end()) return nullptr;
    return std::make_unique<VectorReader<SearchWordHit>>(it->second);
  }
  void WalkWordKeys(bool bible, int /*languageId*/, char16_t first,
                    const std::function<bool(const CLString& key)>& visit) override {
    for (const std::string& key : bible ? bibleWordKeys : wordKeys) {
      // A first character of 0 stands for every key, the empty one included; with another first
      // character an empty key never matches.
      const bool sameFirst = first == 0 || (!key.empty() && key[0] == first);
      if (firstCharacterTable && !sameFirst) {
        // The keys are sorted, so nothing after a greater first character can match. For 'b' over
        // "a", "b", "c": "a" is skipped, "b" is visited, "c" ends the walk.
        if (first != 0 && !key.empty() && key[0] > first) return;
        continue;
      }
      // The visitor ends the walk early by returning false.
      if (!visit(wide(key))) return;
    }
  }

 private:
  std::unique_ptr<WordHitReader> find(const std::map<std::string, std::vector<SearchWordHit>>& from,
                                      const std::string& note, const std::string& key) {
    // Noted before the search, so lookups that find nothing are recorded too.
    lookedUp.push_back(note);
    auto it = from.find(key);
    if (it == from.end()) return nullptr;
    // The reader gets a copy of the hits, so a second lookup of the same key starts again at the
    // first hit.
    return std::make_unique<VectorReader<SearchWordHit>>(it->second);
  }
};

// Word steps over known texts: a word starts at a non-space after a space
// or at the start of the article.
class TextArticleWords : public IArticleWords {
 public:
  std::map<int32_t, std::string> articles;
  std::set<int32_t> failing;  // articles whose load fails

  bool LoadArticle(int32_t article) override {
    auto it = articles.find(article);
    // A failed load leaves text_ as it was, so later steps still run over the article loaded
    // before.
    if (failing.count(article) != 0 || it == articles.end()) return false;
    text_ = it->second;
    return true;
  }
  int32_t PreviousWordStart(int32_t pos) override {
    // A position past the end is first pulled back to the end. In "in the", a step from 3 tries 2
    // and 1 and stops at 0; a step from 0 gives -1, as does any step in an empty text.
    int32_t p = std::min<int32_t>(pos, static_cast<int32_t>(text_.size())) - 1;
    while (p > 0 && !isWordStart(p)) --p;
    return p;
  }
  int32_t NextWordStart(int32_t pos) override {
    const auto size = static_cast<int32_t>(text_.size());
    // Starting one past pos makes a step from a word's start leave that word: in "in the", 0 goes
    // to 3, and 3 goes to the end, 6.
    int32_t p = pos + 1;
    while (p < size && !isWordStart(p)) ++p;
    // Needed when pos is already at or past the end, where pos + 1 would lie outside the text.
    return std::min(p, size);
  }

 private:
  // The test for 0 comes before the look at the preceding character, which does not exist there.
  // Callers keep p below the text's size.
  bool isWordStart(int32_t p) const {
    return text_[static_cast<size_t>(p)] != ' ' && (p == 0 || text_[static_cast<size_t>(p) - 1] == ' ');
  }
  std::string text_;
};

// Splits at spaces, lower-cases ASCII; character types: 3 for "-", 1 for
// "'", 6 for "."; language kinds and scripts given per language.
class SimpleStrings : public ITextQueryStrings {
 public:
  // A language without an entry has kind 0 and script 0.
  std::map<int, int> kinds, scripts;
  std::set<int> blankLanguages;  // normalizing in these leaves nothing

  // The word is the half-open range from start to end: " a b" from 0 gives 1 and 2. A pos inside a
  // word starts the word there. When only spaces are left, start and end are not written.
  bool NextWord(const CLString& text, int pos, int& start, int& end) const override {
    const int n = text.GetLength();
    int p = pos;
    while (p < n && text.GetAt(p) == u' ') ++p;
    if (p >= n) return false;
    start = p;
    while (p < n && text.GetAt(p) != u' ') ++p;
    end = p;
    return true;
  }
  void NormalizeWord(CLString& word) const override { normalize(word); }
  void NormalizeText(CLString& text) const override { normalize(text); }
  void RemoveCharTypes(CLString& text, const std::vector<int8_t>& types) const override {
    rewrite(text, [&](char16_t c, std::u16string& out) {
      if (!hasType(c, types)) out.push_back(c);
    });
  }
  void ReplaceCharType(CLString& text, int type, char16_t with) const override {
    rewrite(text, [&](char16_t c, std::u16string& out) { out.push_back(typeOf(c) == type ? with : c); });
  }
  void CollapseSpaces(CLString& text) const override {
    // Drops leading spaces and all but the first of a run, which can still leave one space at the
    // end: "  a  b " becomes "a b ". The loop below takes that one off.
    rewrite(text, [](char16_t c, std::u16string& out) {
      if (c != u' ' || (!out.empty() && out.back() != u' ')) out.push_back(c);
    });
    std::u16string units;
    for (int i = 0; i < text.GetLength(); ++i) units.push_back(text.GetAt(i));
    while (!units.empty() && units.back() == u' ') units.pop_back();
    text = CLString(text.GetLangId(), units.c_str(), static_cast<int>(units.size()));
  }
  int FindCharTypes(const CLString& text, const std::vector<int8_t>& types) const override {
    for (int i = 0; i < text.GetLength(); ++i) {
      if (hasType(text.GetAt(i), types)) return i;
    }
    return -1;
  }
  int LanguageKind(int languageId) const override {
    auto it = kinds.find(languageId);
    return it != kinds.end() ? it->second : 0;
  }
  int LanguageScript(int languageId) const override {
    auto it = scripts.find(languageId);
    return it != scripts.end() ? it->second : 0;
  }

  // Every other character has type 0, so a type list holding 0 would match ordinary letters and
  // spaces.
  static int typeOf(char16_t c) { return c == u'-' ? 3 : c == u'\'' ? 1 : c == u'.' ? 6 : 0; }

 private:
  void normalize(CLString& text) const {
    if (blankLanguages.count(text.GetLangId()) != 0) {
      // Emptied, but the language is kept, so the caller still sees which language the word had.
      text = CLString(text.GetLangId(), u"", 0);
      return;
    }
    lower(text);
  }
  static bool hasType(char16_t c, const std::vector<int8_t>& types) {
    for (int8_t t : types) {
      if (typeOf(c) == t) return true;
    }
    return false;
  }
  // Calls f for each character in order, with the output so far; f may append nothing, the
  // character or another one. The text is replaced only after the loop, so f never disturbs what
  // is being read, and the language is carried over.
  template <class F>
  static void rewrite(CLString& text, F f) {
    std::u16string out;
    for (int i = 0; i < text.GetLength(); ++i) f(text.GetAt(i), out);
    text = CLString(text.GetLangId(), out.c_str(), static_cast<int>(out.size()));
  }
  static void lower(CLString& text) {
    rewrite(text, [](char16_t c, std::u16string& out) {
      // std::tolower is defined only for unsigned char values and EOF, so units from 0x80 on pass
      // through unchanged.
      out.push_back(c < 0x80 ? static_cast<char16_t>(std::tolower(static_cast<int>(c))) : c);
    });
  }
};

}  // namespace KardoRes::testing
