#pragma once

// What a data type defined by templates knows about its references: one
// render template, the parse methods (a regular expression for the text and
// a Diesel map that turns its groups into fields, for the start of a range
// and for its end), and title tables that name numbered fields (book names,
// month names) in several forms and languages. Filled once from the data
// type's definition, read only afterwards; it evaluates nothing itself.

#include <cstdint>
#include <deque>
#include <utility>

#include "core/port/cstringw.h"
#include "core/port/string_arrays.h"
#include "core/unicode/ustring.h"

class CTitleTableEntry {
 public:
  CTitleTableEntry(unicode::ustring form, unicode::ustring language)
      : form_(std::move(form)), language_(std::move(language)) {}

  const unicode::ustring& form() const { return form_; }
  const unicode::ustring& language() const { return language_; }
  // Indexed from position 0; a position never set holds an empty text.
  CStringWArray& titles() { return titles_; }
  const CStringWArray& titles() const { return titles_; }

 private:
  unicode::ustring form_;
  unicode::ustring language_;
  CStringWArray titles_;
};

class CTitleTable {
 public:
  explicit CTitleTable(unicode::ustring name) : name_(std::move(name)) {}

  const unicode::ustring& name() const { return name_; }
  // In the order they were created; no two share both form and language.
  std::deque<CTitleTableEntry>& entries() { return entries_; }
  const std::deque<CTitleTableEntry>& entries() const { return entries_; }

 private:
  unicode::ustring name_;
  std::deque<CTitleTableEntry> entries_;
};

class CDieselScheme {
 public:
  // A table score of a lookup that found no table.
  static constexpr uint32_t kNoScore = 0xFFFFFFFFu;
  // Title numbers run from 1 to this. A definition's title number is the
  // size of the array it lands in, so a larger one would reserve memory for
  // titles that cannot exist; it is refused.
  static constexpr int32_t kMaxTitleNumber = 1 << 16;

  CDieselScheme() = default;
  CDieselScheme(const CDieselScheme&) = delete;
  CDieselScheme& operator=(const CDieselScheme&) = delete;

  // Kept with all layout whitespace removed.
  void SetRenderTemplate(const unicode::ustring& text);
  unicode::ustring GetRenderTemplate() const { return renderTemplate_; }

  // Appends a parse method for the start (start true) or the end of a
  // range: the pattern as it stands, the map without whitespace. Answers
  // whether the template and map arrays were of equal length before.
  bool AddParseMethod(const QelUtil::CStringW& pattern, const QelUtil::CStringW& map, bool start);
  // False for an index outside both arrays; otherwise copies the method.
  bool GetParseStartMethod(int32_t index, QelUtil::CStringW& pattern, QelUtil::CStringW& map) const;
  bool GetParseEndMethod(int32_t index, QelUtil::CStringW& pattern, QelUtil::CStringW& map) const;
  // The number of start methods.
  int32_t GetParseMethodCount() const { return startMaps_.GetSize(); }

  // Stores title number (from 1) of the table's entry for this form and
  // language, making the table or entry when needed; gaps stay empty.
  // False, storing nothing, for a number outside 1..kMaxTitleNumber.
  bool AddTitle(const unicode::ustring& table, const unicode::ustring& form, int32_t number,
                const unicode::ustring& title, const unicode::ustring& language);
  // Title number (from 1, clamped to the titles there are) of the table
  // named exactly so, in the language of the table that fits the requested
  // one best, preferring an entry of one of the forms (names separated by
  // spaces). Empty when the table is missing or has nothing there.
  unicode::ustring LookUpTitle(const unicode::ustring& table, const unicode::ustring& forms,
                               const unicode::ustring& language, int32_t number) const;
  // The number (from 1) of the title of the table named so, ignoring case,
  // that text names: an equal title (score 100), else the best of the
  // titles it begins (100 × its share of the title) and the titles it is
  // most alike (percent similarity), the earliest winning ties. 0 when
  // nothing fits. score receives 0 to 100 when the table exists and is left
  // alone when it does not.
  int32_t LookUpTitleIndex(const unicode::ustring& table, const unicode::ustring& text, uint32_t& score) const;

  // Drops the layout whitespace (space, tab, CR, LF) of Diesel code written
  // across indented lines in a definition.
  static void RemoveWhitespace(unicode::ustring& text);
  // Makes a definition's literal text safe to hand to the interpreter as an
  // argument: ")" and "," become calls, and so does a "(" after another
  // character and a "$" at the end. A "$(" already in the text stays a call,
  // as the definition's author may mean it.
  static void EscapeForDiesel(unicode::ustring& text);
  // The same for text that comes from a user or a page, which must never
  // run: every "$", "(", ")" and "," becomes the call that produces it, so
  // the interpreter gives back exactly the text.
  static void EscapeTextForDiesel(unicode::ustring& text);

 private:
  const CTitleTable* findTable(const unicode::ustring& name) const;

  unicode::ustring renderTemplate_;
  CStringWArray startTemplates_;
  CStringWArray endTemplates_;
  CStringWArray startMaps_;
  CStringWArray endMaps_;
  std::deque<CTitleTable> tables_;
};
