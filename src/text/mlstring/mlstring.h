// CMLString: multilingual text, one UTF-16 string with its language runs
// marked in-band (see text/tags/language_runs.h): 1 and an identifier open a
// run, 2 closes the innermost one; text outside every run is language 1033
// and is stored without markers. Every other unit is a character.
#pragma once

#include <cstdint>

#include "core/collections/object.h"
#include "core/unicode/ustring.h"

class CLString;

namespace input {
class File;
}

class CMLString : public CObject {
 public:
  // Flags of Read and ReadFromMemory.
  static constexpr unsigned kStoredTerminator = 0x1;
  static constexpr unsigned kStoredCount = 0x2;

  CMLString() = default;
  MFCObjectType GetObjectType() const override { return MFCObjectType::MLString; }

  void Assign(const CMLString& other) { text_ = other.text_; }
  void Empty() { text_.clear(); }
  // The stored units, markers included.
  const unicode::ustring& GetText() const { return text_; }

  // Text in one language, wrapped in a run unless the language is 1033 (an
  // identifier of 0 counts as 1033: it cannot stand in the text). An empty
  // text stores nothing.
  void SetText(const char16_t* text, int languageId);
  // The same from bytes, each byte zero-extended to one unit.
  void SetTextA(const char* text, int languageId);
  void AppendTextA(const char* text, int languageId);
  // Appends another string's text with its runs.
  void Append(const CMLString& other) { text_.append(other.text_); }
  // The string's characters in its language.
  void SetFromCLString(const CLString& text);
  void SetChar(char16_t ch, int languageId);

  // Characters, not counting markers and identifiers.
  int GetLength() const;
  // These leave markers and identifiers alone.
  void RemoveChar(char16_t ch);
  void RemoveCharsOfTypes(const std::uint8_t* types, int n);
  void ReplaceCharsOfType(int type, char16_t replacement);

  // The distinct languages in order of first appearance, at most capacity;
  // answers how many. Without includeDefault only run languages count; with
  // it each character counts in the language in effect there (1033 outside
  // every run).
  int GetLanguages(std::uint16_t* ids, int capacity, bool includeDefault) const;
  // With both 0x2 and 0x4 in options (CLString's typography flags), letters
  // at word ends take their final forms over the whole text. Always true.
  bool ApplyFinalForms(unsigned options);
  // Every final letter form becomes its normal form.
  void FoldFinalForms();

  // --- Editing (mlstring_edit.cpp) ---
  // Room for n units and the terminator.
  void Reserve(int n);
  // Appends the character, wrapped in a run of its own unless the language
  // is 1033 (or 0, which counts as 1033). A 0 character appends nothing.
  CMLString& AppendChar(char16_t ch, int languageId);
  // In one pass: each run of spaces becomes one space; spaces before
  // anything else and at the end of the text go. A run start keeps its
  // identifier, even one that is a space.
  void CollapseSpaces();

  // Removes runs without characters and unwraps runs in the language already
  // in effect.
  void SimplifyLanguageRuns();
  // The languages of special text (transliterations and the like) become
  // 1033, then the runs are simplified. True when the text changed.
  bool ResetSpecialLanguages();

  // The character at index and its language; false for a marker, an
  // identifier or a position past the end.
  static bool GetWCharAndLangAt(const char16_t* text, int index, char16_t* ch, std::uint16_t* language);
  // Reads the run starting at index into out (at most maxCount characters,
  // up to the next marker; a negative maxCount has no limit) and answers the
  // index after it and the run ends that follow, or -1 at the end of the
  // text. An index at a marker other than a run start (after index 0) fails
  // an assertion, which throws.
  int ReadRun(int index, CLString& out, int maxCount) const;

  // Run by run: a text that runs out first is the smaller. Compare's
  // language-aware comparison of two runs is not provided on this platform
  // (every pair is equal), so only the numbers of runs decide.
  static int Compare(const CMLString& a, const CMLString& b);
  // Runs compared unit by unit, then by length.
  static int CompareBinary(const CMLString& a, const CMLString& b);

  // Stored text: flag 2 a 16-bit unit count first (replacing count), then
  // the units, flag 1 a terminating unit after them. Answers the bytes
  // consumed. Read errors pass through and leave the text as it was.
  int Read(input::File& file, int count, unsigned flags);
  // The same from memory; without flag 2 a count of -1 reads up to the NUL.
  int ReadFromMemory(const char16_t* src, int count, unsigned flags);

 private:
  void setUnits(const char16_t* units, unicode::ustring::size_type n, int languageId);
  // Keeps markers, identifiers and the characters for which keep() is true,
  // with each kept character replaced by map().
  template <class Keep, class Map>
  void rewriteChars(Keep keep, Map map);

  unicode::ustring text_;
};
