// A query's "term" or "not-term" element read into a record: what kind of
// term it is, how it matches, the options that steer matching, and its text
// cut into words, each with its language.
//
//   <term type="text" match="default" case="no" marks="no" similar="yes"
//         subtypes="yes" index="a b" id="t1" xml:lang="en">
//     words <span xml:lang="de">Wörter</span>
//   </term>
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

namespace SearchUtil {

enum QueryMatchKind : std::uint32_t {
  kMatchAny = 0,
  kMatchConcept = 1,
  kMatchDefault = 2,
  kMatchEqual = 3,
  kMatchFull = 4,
  kMatchFuzzy = 5,
  kMatchGreater = 6,
  kMatchGreaterEqual = 7,
  kMatchIntersect = 8,
  kMatchLess = 9,
  kMatchLessEqual = 10,
  kMatchNarrowIntersect = 11,
  kMatchNotEqual = 12,
  kMatchPrefix = 13,
  kMatchRegexp = 14,
  kMatchSoundAlike = 15,
  kMatchStem = 16,
  kMatchSubset = 17,
  kMatchSuperset = 18,
  kMatchThesaurus = 19,
  kMatchWildcard = 20,
  kMatchNone = 21,
};

enum QueryTermType : std::uint32_t {
  kTermLocation = 0,
  kTermReference = 1,
  kTermText = 2,
  kTermTopic = 3,
  kTermOther = 4,
};

// The kind a "match" text names exactly, or kMatchNone.
std::uint32_t MatchKindFromText(std::u16string_view text);
// Empty for kMatchNone and beyond.
std::u16string_view MatchKindText(std::uint32_t kind);
// The type a "type" text names exactly, or kTermOther.
std::uint32_t TermTypeFromText(std::u16string_view text);
// Empty for kTermOther and beyond.
std::u16string_view TermTypeText(std::uint32_t type);

// The kind a term of that type may use: the kind itself where the type
// allows it, else kMatchDefault.
std::uint32_t NarrowMatchKind(std::uint32_t type, std::uint32_t kind);

struct CQueryTermWord {
  unicode::ustring text;
  unicode::ustring language;  // may be empty
  std::uint32_t matchKind = kMatchNone;
};

// How a term's text is cut into words: 0 whole, 1 at separators, 2 by the
// language's word breaks (character pairs for Chinese).
enum QueryCutMode : int {
  kCutWhole = 0,
  kCutAtSeparators = 1,
  kCutWords = 2,
};

class CQueryTermRecord {
 public:
  CQueryTermRecord() = default;

  // Resets, then reads a "term" or "not-term" element; false for a null
  // element or one of another name. The element may change: a topic term
  // matched by "prefix" gets a "*" after its text and loses "match".
  bool Read(XmlDom::XmlElement element, int mode);

  std::size_t WordCount() const { return words_.size(); }
  const std::vector<CQueryTermWord>& Words() const { return words_; }

  const std::string& Id() const { return id_; }
  const std::vector<unicode::ustring>& IndexNames() const { return indexNames_; }
  // The names resolved against the index's own.
  std::vector<unicode::ustring>& IndexNames() { return indexNames_; }
  const unicode::ustring& Language() const { return language_; }
  std::uint32_t Type() const { return type_; }
  std::uint32_t MatchKind() const { return matchKind_; }
  bool AnyMatch() const { return anyMatch_; }
  bool MatchCase() const { return case_; }
  bool MatchMarks() const { return marks_; }
  bool Similar() const { return similar_; }
  bool Subtypes() const { return subtypes_; }
  // -1: the default gap.
  std::int32_t PhraseGap() const { return phraseGap_; }
  bool CharacterWords() const { return characterWords_; }

 private:
  void ReadAttributes(XmlDom::XmlElement& element);
  void CutContent(const XmlDom::XmlNode& parent, const unicode::ustring& language, int mode);
  void CutText(unicode::ustring text, const unicode::ustring& language, int mode);
  void AddWord(std::u16string_view text, const unicode::ustring& language);

  std::vector<CQueryTermWord> words_;
  std::string id_;
  std::vector<unicode::ustring> indexNames_;
  unicode::ustring language_;
  std::uint32_t type_ = kTermOther;
  bool anyMatch_ = false;
  bool case_ = false;
  bool marks_ = false;
  bool similar_ = true;
  bool subtypes_ = true;
  std::int32_t phraseGap_ = -1;
  bool characterWords_ = false;
  std::uint32_t matchKind_ = kMatchNone;
};

}  // namespace SearchUtil
