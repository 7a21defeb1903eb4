// Feeds arbitrary 16-bit text to the citation text rules and to a field of
// a citation template. The bytes are read as little-endian units and cut at
// every 0 unit into a name list, an option text, a free text and a form;
// every list, title and page form runs over them, and the given form too.
// Results are texts; anything else is a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "entry_points.h"
#include "tools/citations/citation_diesel_parser.h"
#include "tools/citations/citation_field.h"
#include "tools/citations/citation_text_rules.h"

namespace {

constexpr const char16_t* kNameForms[] = {u"dontformat", u"dontreverse", u"justlast", u"reverseall", u"reversefirst"};
constexpr const char16_t* kTitleForms[] = {u"firstword", u"aftercolon", u"capsig"};
constexpr const char16_t* kGivenForms[] = {u"periodspace", u"fullnames"};

class OneField : public CitationFormats::CitationFieldSource {
 public:
  explicit OneField(unicode::ustring value) : value_(std::move(value)) {}
  const unicode::ustring* FindField(const unicode::ustring&) const override { return &value_; }

 private:
  unicode::ustring value_;
};

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(citation_rules)(const std::uint8_t* data, std::size_t size) {
  if (size > 20000) return 0;
  std::vector<unicode::ustring> texts(4);
  std::size_t current = 0;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) {
      if (++current == texts.size()) break;
      continue;
    }
    texts[current].push_back(unit);
  }
  const unicode::ustring& names = texts[0];
  const unicode::ustring& options = texts[1];
  const unicode::ustring& text = texts[2];
  const unicode::ustring& form = texts[3];
  using namespace CitationFormats;
  for (const char16_t* listForm : kNameForms) {
    FormatNameList(names, listForm, options);
    FormatNameList(text, listForm, options);
  }
  FormatNameList(names, form, options);
  for (const char16_t* givenForm : kGivenForms) FormatGivenNames(names, givenForm);
  for (const char16_t* titleForm : kTitleForms) FormatTitle(text, titleForm);
  FormatTitle(text, form);
  FormatPages(text, u"diffdigitsmin2");
  FormatPages(names, u"diffdigitsmin2");

  // The same texts reach a citation through Field, escaped for XML.
  static CCitationDieselParser* const parser = [] {
    auto* made = new CCitationDieselParser;
    made->AddMacroLibrary();
    return made;
  }();
  const OneField field(names);
  parser->SetRenderer(&field);
  unicode::ustring citation(u"$(Field,au,reversefirst)$(Field,ti,capsig)$(Field,pg,diffdigitsmin2)$(Newline)");
  parser->ExpandText(citation);
  parser->SetRenderer(nullptr);
  return 0;
}
