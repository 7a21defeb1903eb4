/*
 * Runs citation templates through one CCitationDieselParser and compares the expanded text, or the
 * code and text of the DieselException thrown, with what is expected. The fixture feeds the parser
 * from a fixed in-memory field table; Expand does the expansion and Failure wraps it to catch the
 * error. Googletest builds a new fixture for each test, so variables, macros, limits and the
 * renderer set in one test do not reach another. Within a test the parser is shared, and several
 * tests depend on what an earlier expansion left behind.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "core/unicode/utf8.h"
#include "diesel/interp/diesel_exception.h"
#include "tools/citations/citation_diesel_parser.h"
#include "tools/citations/citation_field.h"

namespace citation_template_test {

using unicode::ustring;

ustring Units(const char* utf8) { return UTF8ToUString(utf8, std::char_traits<char>::length(utf8)); }
std::string Text(const ustring& text) { return UnicodeRangeToUTF8(text.view()); }

class MapFields : public CitationFormats::CitationFieldSource {
 public:
  MapFields(std::initializer_list<std::pair<const char*, const char*>> fields) {
    for (const auto& [name, value] : fields) fields_[std::u16string(Units(name).view())] = Units(value);
  }
  // Answers a pointer into the map, valid while the map is unchanged, or null for an unknown name.
  // Names compare exactly, so "au" and "Au" are two fields.
  const ustring* FindField(const ustring& name) const override {
    const auto found = fields_.find(std::u16string(name.view()));
    return found != fields_.end() ? &found->second : nullptr;
  }

 private:
  std::map<std::u16string, ustring> fields_;
};

class CitationTemplate : public ::testing::Test {
 protected:
  CitationTemplate() {
    parser_.AddMacroLibrary();
    // The parser is handed the address of fields_, which is declared before parser_ and so is
    // destroyed after it.
    parser_.SetRenderer(&fields_);
  }

  std::string Expand(const char* text) {
    ustring units = Units(text);
    // The expansion replaces the template in place, so units holds the result afterwards.
    parser_.ExpandText(units);
    return Text(units);
  }

  Diesel::DieselException Failure(const char* text) {
    try {
      Expand(text);
    } catch (const Diesel::DieselException& error) {
      return error;
    }
    // Marks the test as failed but lets it run on; the exception returned next, with code 0, just
    // gives the caller something to compare.
    ADD_FAILURE() << "no error from " << text;
    return Diesel::DieselException(0, ustring());
  }

  MapFields fields_{{"au", "Smith, John; Doe, Jane"},
                    {"ti", "the acts of the apostles: a commentary"},
                    {"pg", "321-328"},
                    {"pb", "Fish & Loaves <Press>"},
                    {"la", "\xF3\xA0\x80\x81\xF3\xA0\x81\xA7\xF3\xA0\x81\xB2\xF3\xA0\x81\xA3logos"},
                    {"Au", "Other, Name"}};
  CitationFormats::CCitationDieselParser parser_;
};

TEST_F(CitationTemplate, FieldFormsAndEscaping) {
  // The cases run in order on one parser. In the nested case Get yields "pg" and Cat completes
  // "diffdigitsmin2", which shortens 321-328 to 321-28 by keeping the last two digits.
  const std::pair<const char*, const char*> cases[] = {
      {"$(Field,au,reversefirst)", "Smith, John, and Jane Doe"},
      {"$(Field,au)", "Smith, John; Doe, Jane"},
      {"$(Field,au,JUSTLAST)", "Smith, and Doe"},
      {"$(Field,au,reverseall,periodspace//;//;//;//;//und//;//3//1//et al.)", "Smith; J.; und Doe; J."},
      {"$(Field,Au,reverseall)", "Other, Name"},
      {"$(Field,ti,aftercolon)", "the acts of the apostles: A commentary"},
      {"$(Field,pg,diffdigitsmin2)", "321-28"},
      {"$(Field,pg,reverseall)", "321-328"},
      // Field name and form are evaluated arguments.
      {"$(Set,which,pg)$(Field,$(Get,which),diffdigits$(Cat,min,2))", "321-28"},
      {"$(Field,pb)", "Fish &amp; Loaves &lt;Press&gt;"},
      {"$(Field,la)", "<Span xml:lang=\"grc\">logos</Span>"},
      {"$(Newline)", "\n"},
      {"$(Field,au,justlast)$(newline)$(FIELD,pg)", "Smith, and Doe\n321-328"},
      // A missing field is empty, so a conditional on it sees "".
      {"$(Field,ed)", ""},
      {"$(If,$(Eq,$(Field,ed),),no editor,edited)", "no editor"},
      {"$(If,$(Eq,$(Field,au),),no author,by $(Field,au,justlast))", "by Smith, and Doe"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Expand(text), expected) << text;
}

TEST_F(CitationTemplate, ArgumentCountsFailWithTheMacroName) {
  // Field takes one to three arguments here, and a trailing comma counts as an empty argument, so
  // "$(newline,)" fails. The error text is "Newline" however the template spelled it.
  const std::pair<const char*, const char*> cases[] = {
      {"$(Field)", "Field"},
      {"$(Field,au,reverseall,,extra)", "Field"},
      {"$(Newline,x)", "Newline"},
      {"$(newline,)", "Newline"},
  };
  for (const auto& [text, name] : cases) {
    const Diesel::DieselException error = Failure(text);
    EXPECT_EQ(error.GetCode(), Diesel::kDieselArgumentCount) << text;
    EXPECT_EQ(Text(error.GetText()), name) << text;
  }
}

TEST_F(CitationTemplate, VariablesLastFromOneExpansionToTheNext) {
  EXPECT_EQ(Expand("$(Set,count,1)$(Define,shout,$(Upper,$(Argv,1)))"), "");
  // Incr writes nothing itself: the "2" comes from Get, and shout was defined by the expansion
  // before.
  EXPECT_EQ(Expand("$(Incr,count)$(Get,count) $(shout,$(Field,au,justlast))"), "2 SMITH, AND DOE");
  EXPECT_EQ(Expand("$(Get,count)"), "2");
}

TEST_F(CitationTemplate, SpentBudgetFailsAndTheParserStaysUsable) {
  // Must precede the expansion: 100000 repeats then run past the limit of 1000.
  parser_.GetBudget().SetLimits(1000, 1u << 20);
  const Diesel::DieselException error = Failure("$(Repeat,100000,$(Field,au,reversefirst))");
  EXPECT_EQ(error.GetCode(), Diesel::kDieselTooManyIterations);
  EXPECT_EQ(Expand("$(Field,au,justlast)$(Newline)"), "Smith, and Doe\n");
}

TEST_F(CitationTemplate, FieldWithoutCitationDataFails) {
  // A null source is an error for Field, unlike a missing field, which expands to nothing. Newline
  // needs no source and still works.
  parser_.SetRenderer(nullptr);
  const Diesel::DieselException error = Failure("by $(Field,au,reversefirst)");
  EXPECT_EQ(error.GetCode(), Diesel::kDieselBadArgument);
  EXPECT_EQ(Text(error.GetText()), "Field");
  EXPECT_EQ(Expand("$(Newline)"), "\n");
}

}  // namespace citation_template_test
