#pragma once

// The citation template language: the full Diesel language with its six
// standard sets, plus Field, which inserts one field of the citation data
// through the citation text rules, and Newline, which inserts a line feed.
//
//   CCitationDieselParser parser;
//   parser.AddMacroLibrary();
//   parser.SetRenderer(&fields);
//   unicode::ustring text(u"$(Field,au,reversefirst). $(Field,ti,capsig).");
//   parser.ExpandText(text);
//   parser.SetRenderer(nullptr);
//
// Variables set with Set or Define stay in the parser from one expansion
// to the next, so a format that keeps its parser keeps them too.

#include "diesel/interp/diesel_macro.h"
#include "diesel/interp/diesel_parser.h"

namespace CitationFormats {

class CitationFieldSource;

class CCitationDieselParser : public Diesel::DieselParserBase {
 public:
  CCitationDieselParser() = default;

  // Core, string, integer, loop, user-macro and character sets, then Field
  // and Newline. Call once.
  void AddMacroLibrary();

  // The fields Field reads while a citation renders; null (the start) when
  // none is bound, and then Field fails with kDieselBadArgument.
  void SetRenderer(const CitationFieldSource* renderer) noexcept { renderer_ = renderer; }
  const CitationFieldSource* GetRenderer() const noexcept { return renderer_; }

 private:
  const CitationFieldSource* renderer_ = nullptr;
};

// $(Field,name[,form[,options]]): the field formatted by FormatField.
class DieselMacroBaseField : public Diesel::DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  void Evaluate(const Diesel::DieselCallBase& call, string_type& out) override;
};

// $(Newline): one line feed (U+000A).
class DieselMacroBaseNewline : public Diesel::DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  void Evaluate(const Diesel::DieselCallBase& call, string_type& out) override;
};

}  // namespace CitationFormats
