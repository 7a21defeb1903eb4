#include "morphpickers/morph_picker_writer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string_view>
#include <utility>

#include "core/unicode/utf8.h"
#include "morph/agree/agree_operations.h"
#include "morph/agree/scheme_fields.h"
#include "morph/schemes/af_morph.h"
#include "morph/schemes/fr_morph.h"
#include "morph/schemes/hvr_morph.h"
#include "morph/schemes/js_morph.h"
#include "morph/schemes/mr_morph.h"
#include "morph/schemes/sedra_morph.h"
#include "morph/schemes/wyq_morph.h"

namespace vestamar::morphpickers {
namespace {

using MorphUtil::AgreeOperations;

struct Scheme {
  const char* dataType;
  std::function<uint32_t(char16_t)> partOfSpeech;  // of a first letter; 0: none
  std::function<const AgreeOperations&()> operations;
  // Null for a scheme whose features have no table yet: its page offers the
  // parts of speech only.
  const MorphUtil::SchemeFields* (*fields)() = nullptr;
};

const std::vector<Scheme>& Schemes() {
  using namespace MorphUtil;
  static const std::vector<Scheme> kSchemes = {
      {"af-morph", &CAfMorph::GetPartOfSpeechFromLetter, &AfAgreeOperations},
      {"af-morph+he", &CAfMorph::GetPartOfSpeechFromLetter, &AfAgreeOperations},
      {"af-morph+x-arc", &CAfMorph::GetPartOfSpeechFromLetter, &AfAgreeOperations},
      {"fr-morph+el", &CFrMorph::GetPartOfSpeechFromLetter, &FrAgreeOperations, [] { return &FrSchemeFields(); }},
      {"hvr-morph+el", [](char16_t c) { return CHvrMorph::GetPartOfSpeechFromLetter(1, c); },
       [] { return std::cref(HvrAgreeOperations(1)); }, [] { return &HvrSchemeFields(1); }},
      {"hvr-morph+he", [](char16_t c) { return CHvrMorph::GetPartOfSpeechFromLetter(2, c); },
       [] { return std::cref(HvrAgreeOperations(2)); }, [] { return &HvrSchemeFields(2); }},
      {"hvr-morph+x-arc", [](char16_t c) { return CHvrMorph::GetPartOfSpeechFromLetter(2, c); },
       [] { return std::cref(HvrAgreeOperations(2)); }, [] { return &HvrSchemeFields(2); }},
      {"js-morph+el", &CJsMorph::GetPartOfSpeechFromLetter, &JsAgreeOperations, [] { return &JsSchemeFields(); }},
      {"mr-morph+el", &CMrMorph::GetPartOfSpeechFromLetter, &MrAgreeOperations, [] { return &MrSchemeFields(); }},
      {"s3morph", &CSedraMorph::GetPartOfSpeechFromLetter, &SedraAgreeOperations,
       [] { return &SedraSchemeFields(); }},
      {"wyq-morph+el", &CWyqMorph::GetPartOfSpeechFromLetter, &WyqAgreeOperations,
       [] { return &WyqSchemeFields(); }},
  };
  return kSchemes;
}

// The words the schemes' keyword tables may hold for a part of speech, with
// the label a page shows; a part of speech the table names by none of them
// is labelled by its letter.
struct Word {
  std::u16string_view keyword;
  const char* label;
};
constexpr Word kWords[] = {
    {u"adjective", "adjective"},
    {u"adjectiveofplace", "adjective of place"},
    {u"adverb", "adverb"},
    {u"adverbial", "adverbial"},
    {u"article", "article"},
    {u"conjunction", "conjunction"},
    {u"conjunction2", "conjunction (second class)"},
    {u"denominative", "denominative"},
    {u"determiner", "determiner"},
    {u"foreignword", "foreign word"},
    {u"idiom", "idiom"},
    {u"improperpreposition", "improper preposition"},
    {u"indeclinable", "indeclinable"},
    {u"noun", "noun"},
    {u"numberword", "number word"},
    {u"numeral", "numeral"},
    {u"paragraph", "paragraph"},
    {u"particle", "particle"},
    {u"particleadjective", "particle adjective"},
    {u"preposition", "preposition"},
    {u"pronoun", "pronoun"},
    {u"propernoun", "proper noun"},
    {u"punctuation", "punctuation"},
    {u"residue", "residue"},
    {u"substantive", "substantive"},
    {u"suffix", "suffix"},
    {u"verb", "verb"},
    {u"word", "word"},
};

std::string Label(const AgreeOperations& operations, uint32_t partOfSpeech, char16_t letter) {
  for (const Word& word : kWords)
    if (operations.GetPartOfSpeech(word.keyword) == partOfSpeech) return word.label;
  return unicode::Utf8(std::u16string(1, letter));
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Utf8Letter(char16_t letter) { return unicode::Utf8(std::u16string(1, letter)); }

std::string ValueList(const std::vector<std::pair<std::string, std::string>>& rows) {  // code, label
  std::string values;
  for (const auto& [code, label] : rows) {
    if (!values.empty()) values += ",\n";
    values += "      {\"code\": " + JsonString(code) + ", \"label\": " + JsonString(label) + "}";
  }
  return values;
}

// One layout of a part of speech's codes: the field at each position after
// the first (null: none), and the letters position 1 has in that form.
struct Layout {
  std::string partOfSpeech;
  std::string form;
  std::vector<const MorphUtil::SchemeField*> fields;
};

std::vector<Layout> Layouts(const MorphUtil::SchemeFields& fields,
                            const std::vector<std::pair<std::string, uint32_t>>& parts) {
  std::vector<Layout> layouts;
  for (const auto& [code, partOfSpeech] : parts) {
    // Position 1's letters that name a form: the codes of the other forms
    // hold none of them there (a participle's person is "x"), so a field
    // whose letters all name forms has nothing to tick in those layouts.
    std::u16string formLetters;
    for (const MorphUtil::PartPositions& entry : fields.positions)
      if (entry.partOfSpeech == partOfSpeech) formLetters += entry.form;
    const auto allNameForms = [&](const MorphUtil::SchemeField& field) {
      return std::all_of(field.values.begin(), field.values.end(), [&](const MorphUtil::FieldValue& value) {
        return formLetters.find(value.letter) != std::u16string::npos;
      });
    };
    for (const MorphUtil::PartPositions& entry : fields.positions) {
      if (entry.partOfSpeech != partOfSpeech) continue;
      Layout layout{code, unicode::Utf8(std::u16string(entry.form)), {}};
      for (const MorphUtil::PositionRow& row : entry.rows) {
        const MorphUtil::SchemeField* field = MorphUtil::FieldOf(fields.fields, row.operation, partOfSpeech);
        if (!field || field->values.empty() || row.position == 0) continue;
        if (row.position == 1 && entry.form.empty() && allNameForms(*field)) continue;
        if (layout.fields.size() < row.position) layout.fields.resize(row.position, nullptr);
        // A position that answers for two features shows the first.
        if (!layout.fields[row.position - 1]) layout.fields[row.position - 1] = field;
      }
      if (!layout.fields.empty()) layouts.push_back(std::move(layout));
    }
  }
  return layouts;
}

std::string Description(const Scheme& scheme) {
  const AgreeOperations& operations = scheme.operations();
  std::vector<std::pair<std::string, std::string>> labelled;  // label, code
  std::vector<std::pair<std::string, uint32_t>> parts;         // code, part of speech
  std::set<uint32_t> seen;
  // Upper case first: a scheme that reads either case keeps its capital.
  for (const std::u16string_view letters :
       {std::u16string_view(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::u16string_view(u"abcdefghijklmnopqrstuvwxyz")}) {
    for (const char16_t letter : letters) {
      const uint32_t partOfSpeech = scheme.partOfSpeech(letter);
      if (partOfSpeech == 0 || !seen.insert(partOfSpeech).second) continue;
      labelled.emplace_back(Label(operations, partOfSpeech, letter), Utf8Letter(letter));
      parts.emplace_back(Utf8Letter(letter), partOfSpeech);
    }
  }
  // In the order of their labels, as a reader looks for them.
  std::sort(labelled.begin(), labelled.end());
  std::vector<std::pair<std::string, std::string>> partRows;
  for (const auto& [label, code] : labelled) partRows.emplace_back(code, label);
  std::string groups = "    {\"name\": \"Part of speech\", \"values\": [\n" + ValueList(partRows) + "\n    ]}";

  // Then one group per feature the layouts use, in the field table's order.
  const std::vector<Layout> layouts = scheme.fields ? Layouts(*scheme.fields(), parts) : std::vector<Layout>();
  std::vector<const MorphUtil::SchemeField*> used;
  if (scheme.fields) {
    for (const MorphUtil::SchemeField& field : scheme.fields()->fields) {
      for (const Layout& layout : layouts) {
        if (std::find(layout.fields.begin(), layout.fields.end(), &field) == layout.fields.end()) continue;
        used.push_back(&field);
        break;
      }
    }
  }
  for (const MorphUtil::SchemeField* field : used) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const MorphUtil::FieldValue& value : field->values) rows.emplace_back(Utf8Letter(value.letter), value.label);
    groups += ",\n    {\"name\": " + JsonString(field->name) + ", \"values\": [\n" + ValueList(rows) + "\n    ]}";
  }
  // The secondary's features follow, each segment's in element order.
  std::string segments;
  std::size_t group = used.size();
  if (scheme.fields) {
    for (const MorphUtil::SegmentFields& segment : scheme.fields()->segments) {
      std::string at;
      for (const MorphUtil::SchemeField& field : segment.fields) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const MorphUtil::FieldValue& value : field.values) rows.emplace_back(Utf8Letter(value.letter), value.label);
        groups += ",\n    {\"name\": " + JsonString(field.name) + ", \"values\": [\n" + ValueList(rows) + "\n    ]}";
        at += (at.empty() ? "" : ", ") + std::to_string(++group);
      }
      segments += std::string(segments.empty() ? "\n" : ",\n") + "      {\"letter\": " +
                  JsonString(Utf8Letter(segment.letter)) + ", \"groups\": [" + at + "]}";
    }
  }
  std::string text = "{\n  \"dataType\": " + JsonString(scheme.dataType) + ",\n  \"positions\": [\n" + groups + "\n  ]";
  if (scheme.fields && scheme.fields()->hasSecondary) {
    text += ",\n  \"secondary\": {\"open\": " + JsonString(unicode::Utf8(std::u16string(MorphUtil::kOpenSecondary))) +
            ", \"segments\": [" + segments + (segments.empty() ? "]}" : "\n  ]}");
  }
  if (layouts.empty()) return text + "\n}";

  // Per layout the group of each position after the first.
  text += ",\n  \"layouts\": [";
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    const Layout& layout = layouts[i];
    std::string at;
    for (const MorphUtil::SchemeField* field : layout.fields) {
      if (!at.empty()) at += ", ";
      const auto group = std::find(used.begin(), used.end(), field);
      at += field ? std::to_string(group - used.begin() + 1) : "null";
    }
    text += std::string(i == 0 ? "\n" : ",\n") + "    {\"partOfSpeech\": " + JsonString(layout.partOfSpeech) +
            (layout.form.empty() ? "" : ", \"form\": " + JsonString(layout.form)) + ", \"groups\": [" + at + "]}";
  }
  return text + "\n  ]\n}";
}

}  // namespace

std::vector<MorphPickerPage> morphPickerPages() {
  std::vector<MorphPickerPage> pages;
  for (const Scheme& scheme : Schemes()) {
    const std::string name = scheme.dataType;
    std::string text =
        "<!DOCTYPE html>\n"
        "<!-- Made by devtools/make_morph_pickers from the engine's scheme tables; do not edit. -->\n"
        "<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        name +
        "</title>\n"
        "<link rel=\"stylesheet\" href=\"vshell:///Kit/kit.css\">\n"
        "<script src=\"vshell:///Kit/kit.js\"></script>\n"
        "<script src=\"vshell:///Morphology/Picker.js\"></script>\n"
        "</head>\n<body>\n<div id=\"picker\"></div>\n<script>\nPicker.show(" +
        Description(scheme) + ");\n</script>\n</body>\n</html>\n";
    // "+" would reach the page's address as "%2B".
    std::string file = name;
    std::replace(file.begin(), file.end(), '+', '-');
    pages.push_back({name, file + ".html", std::move(text)});
  }
  return pages;
}

}  // namespace vestamar::morphpickers
