/*
 * Groups the elements of a hit into words and writes one or more rows for each. ProcessHit walks
 * the elements in order, gathers what belongs to the current word in a Word, and calls EndWord
 * when the next lemma or the end of the hit closes it. EndWord adds one value to each claimed slot
 * per row, so value k of all columns describes the same row and wordCount_ is the number of rows.
 * Init must run first, as it claims the columns and finds the renderer that DisplayValue and
 * MorphPart rely on.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/utility.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "core/xml/xml_dom.h"
#include "diesel/xml/template_xml.h"
#include "library/common_components.h"
#include "text/richtext/render_rich_text.h"
#include "tools/grids/column_handlers.h"
#include "tools/grids/resource_metadata.h"

namespace LibraryTools {
namespace {

// The pieces are views into the list, so the list must outlive them; Init copies them, while
// ProcessHit uses them only within the call.
std::vector<std::u16string_view> SplitAt(std::u16string_view list, char16_t separator) {
  std::vector<std::u16string_view> pieces;
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t end = std::min(list.find(separator, at), list.size());
    if (end > at) pieces.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return pieces;
}

bool Contains(const std::vector<std::u16string_view>& names, std::u16string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

unicode::ustring Text(std::u16string_view view) {
  unicode::ustring text;
  text.append(view);
  return text;
}

}  // namespace

// The fields, word number, homograph and morph codes borrow from the hit's elements, so a Word
// must not outlive the hit. The other texts are copies.
struct LemmaColumnHandler::Word {
  bool hasLemma = false;
  unicode::ustring lemma, language, transliteration, gloss;
  const char16_t* wordNumber = u"";
  const char16_t* homograph = u"";
  std::vector<std::u16string_view> fields;
  std::vector<const char16_t*> morphs;
};

LemmaColumnHandler::LemmaColumnHandler() {
  // All fixed slots are listed whether claimed or not. They are addresses of members, so the
  // handler has to stay in place once constructed.
  slots_ = {&lemma_, &transliteration_, &gloss_, &language_, &morph_, &wordNumber_, &homograph_};
}

bool LemmaColumnHandler::Init(ColumnHandlerContext& context) {
  ColumnHandler::Init(context);
  bool claimed = Claim(context, u"Lemma", ColumnKind::SortedString, lemma_);
  // Claim stands to the left of || so that it runs even when an earlier column was claimed; the
  // other way round, the short circuit would skip it.
  claimed = Claim(context, u"Transliteration", ColumnKind::SortedString, transliteration_) || claimed;
  claimed = Claim(context, u"Gloss", ColumnKind::SortedString, gloss_) || claimed;
  claimed = Claim(context, u"LemmaLanguage", ColumnKind::HashedString, language_) || claimed;
  claimed = Claim(context, u"Morph", ColumnKind::Reference, morph_) || claimed;
  claimed = Claim(context, u"WordNumber", ColumnKind::Reference, wordNumber_) || claimed;
  claimed = Claim(context, u"HomographDistinctor", ColumnKind::Reference, homograph_) || claimed;
  static constexpr std::u16string_view kPart = u"MorphPart:";
  static constexpr std::u16string_view kFields = u"LemmaFields:";
  // The names with a prefix carry an argument, so they are matched here by hand, and each request
  // gets its own entry, repeated ones included.
  for (std::size_t i = 0; i < context.GetNameCount(); ++i) {
    if (context.IsClaimed(i)) continue;
    const std::u16string_view name = context.GetName(i).view();
    if (name.substr(0, kPart.size()) == kPart) {
      PartEntry entry;
      entry.part = Text(name.substr(kPart.size()));
      ClaimAt(context, i, ColumnKind::HashedString, entry.slot);
      parts_.push_back(std::move(entry));
    } else if (name.substr(0, kFields.size()) == kFields) {
      FieldsEntry entry;
      for (const std::u16string_view field : SplitAt(name.substr(kFields.size()), u';')) {
        entry.fields.push_back(Text(field));
      }
      ClaimAt(context, i, ColumnKind::HashedString, entry.slot);
      fieldLists_.push_back(std::move(entry));
    }
  }
  // The vectors have stopped growing, so the addresses of their slots now hold.
  for (PartEntry& entry : parts_) slots_.push_back(&entry.slot);
  for (FieldsEntry& entry : fieldLists_) slots_.push_back(&entry.slot);
  claimed = claimed || !parts_.empty() || !fieldLists_.empty();
  // Leaving here keeps the need flags unset, so the grid isn't asked for resources and elements on
  // behalf of an unused handler.
  if (!claimed) return false;
  // A renderer handed in through the services wins over the data type manager's. When neither
  // gives one, parseRender_ stays null and the rendered texts come out empty.
  if (Services().parseRender == nullptr) {
    ColumnHandlerServices services = Services();
    if (IQelDataTypeManager* manager = GetDataTypeManager()) QueryInterfaceAs(manager, &services.parseRender);
    parseRender_ = services.parseRender;
  } else {
    parseRender_ = Services().parseRender;
  }
  // All elements are needed, not those of chosen types, because the lemma elements among them mark
  // where words start.
  context.SetNeeds(kNeedResource | kNeedAllElements);
  return true;
}

unicode::ustring LemmaColumnHandler::DisplayValue(const char16_t* element) const {
  unicode::ustring display;
  // Without a renderer, or when rendering fails, the value is the empty text, so the row is still
  // written.
  if (parseRender_ == nullptr) return display;
  WideStrArrayHolder rendered;
  if (Succeeded(parseRender_->Render(element, nullptr, u"", rendered.receive()))) {
    RenderRichTextUnicode(kRenderTaggedText, rendered.get(), display);
  }
  return display;
}

unicode::ustring LemmaColumnHandler::MorphPart(const char16_t* code, const unicode::ustring& part) const {
  if (parseRender_ == nullptr || code == nullptr || *code == 0) return {};
  char16_t* rendered = nullptr;
  const HRESULT hr = parseRender_->Render(code, nullptr, u"xml", &rendered);
  // Takes ownership before the result is tested, so the early returns below free the buffer too.
  const std::unique_ptr<char16_t[]> owned(rendered);
  if (Failed(hr) || rendered == nullptr) return {};
  const std::string bytes = UnicodeRangeToUTF8(WideStrView(rendered));
  const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(bytes.data(), static_cast<int>(bytes.size()));
  if (document.IsNull()) return {};
  const XmlDom::XmlElement root = document.GetDocumentElement();
  if (root.IsNull()) return {};
  // Looks up the value of the field named by the part. If the root has data type "x" and the field
  // "Case" holds the value "Dative", part "Case" gives "morph-field.x.Dative".
  const unicode::ustring name = SelectText(root, NamedXPath(u"field[@name=", part).append(u"/value/@name").view());
  if (name.empty()) return {};
  unicode::ustring value(u"morph-field.");
  value.append(XmlStringToText(root.GetAttribute("data-type")));
  value.push_back(u'.');
  value.append(name);
  return value;
}

void LemmaColumnHandler::EndWord(Word& word) {
  if (word.hasLemma) {
    const bool perMorph = morph_.IsClaimed() || !parts_.empty();
    // Rows multiply by morph code only when a column shows the codes or their parts: three codes
    // give three rows then, and one row otherwise. A word without codes still gets one pass, with
    // an empty code.
    const std::size_t passes = perMorph ? std::max<std::size_t>(1, word.morphs.size()) : 1;
    for (std::size_t pass = 0; pass < passes; ++pass) {
      const char16_t* code = pass < word.morphs.size() ? word.morphs[pass] : u"";
      // Each claimed slot must get exactly one value per pass; skipping one would shift its later
      // values to the wrong rows.
      if (wordNumber_.IsClaimed()) wordNumber_.Add(word.wordNumber);
      if (homograph_.IsClaimed()) homograph_.Add(word.homograph);
      if (morph_.IsClaimed()) morph_.Add(code);
      if (lemma_.IsClaimed()) lemma_.Add(word.lemma.c_str());
      if (transliteration_.IsClaimed()) transliteration_.Add(word.transliteration.c_str());
      if (gloss_.IsClaimed()) gloss_.Add(word.gloss.c_str());
      if (language_.IsClaimed()) language_.Add(word.language.c_str());
      for (FieldsEntry& entry : fieldLists_) {
        unicode::ustring joined;
        // The order is that of the request, not of the element: a request for "b;a" on a word with
        // fields a, c and b gives "b a".
        for (const unicode::ustring& field : entry.fields) {
          if (!Contains(word.fields, field.view())) continue;
          if (!joined.empty()) joined.push_back(u' ');
          joined.append(field);
        }
        entry.slot.Add(joined.c_str());
      }
      for (PartEntry& entry : parts_) entry.slot.Add(MorphPart(code, entry.part).c_str());
      ++wordCount_;
    }
  }
  // Starts the next word blank, also when nothing was written for lack of a lemma.
  word = Word();
}

void LemmaColumnHandler::ProcessHit(const HitInfo& hit) {
  for (ColumnSlot* slot : slots_) slot->values.clear();
  wordCount_ = 0;
  Word word;
  // A null element list counts as empty whatever elementCount says.
  const std::uint32_t count = hit.elements != nullptr ? hit.elementCount : 0;
  for (std::uint32_t e = 0; e < count; ++e) {
    const char16_t* text = hit.elements[e].text;
    const std::u16string_view element = WideStrView(text);
    // The data type is the part before the first point, or the whole text when there is no point.
    const std::u16string_view dataType = element.substr(0, std::min(element.find(u'.'), element.size()));
    const std::vector<std::u16string_view> fields = SplitAt(WideStrView(hit.elements[e].fields), u' ');
    const bool isText = dataType == u"text" || dataType.substr(0, 5) == u"text+";
    if (isText && Contains(fields, u"lemma")) {
      // Before the first lemma nothing is ended, so a word number or gloss that precedes it is
      // kept and goes to the first word.
      if (word.hasLemma) EndWord(word);  // a second lemma starts the next word
      word.hasLemma = true;
      word.lemma = DisplayValue(text);
      // Drops the "text+" prefix: "text+el" gives "el". Plain "text" has only four characters, so
      // min keeps the offset in range and the language is empty.
      word.language = Text(dataType.substr(std::min<std::size_t>(5, dataType.size())));
      word.fields.clear();
      for (const std::u16string_view field : fields) {
        if (field != u"lemma") word.fields.push_back(field);
      }
    } else if (isText && !fields.empty() && !Contains(fields, u"root") &&
               (Contains(fields, u"tl-lemma") || Contains(fields, u"gloss"))) {
      // One element may carry both fields and then sets both texts.
      if (Contains(fields, u"tl-lemma")) word.transliteration = DisplayValue(text);
      if (Contains(fields, u"gloss")) word.gloss = DisplayValue(text);
    } else if (dataType == u"text+x-tl") {
      // Also reached by a text element of this type that has the field "root" or has neither of
      // the two fields above.
      word.transliteration = DisplayValue(text);
    } else if (dataType == u"wn") {
      // Holds one value per word, so a later element replaces an earlier one; the morph codes
      // below are collected instead.
      word.wordNumber = text;
    } else if (dataType == u"hg") {
      word.homograph = text;
    } else if (dataType.find(u"morph") != std::u16string_view::npos) {
      word.morphs.push_back(text);
    }
  }
  // The last word has no lemma after it to close it.
  EndWord(word);
  // A hit without a lemma still gives one row of empty cells. The claim test is needed because Add
  // stores through the slot's column, which is null in an unclaimed slot.
  if (wordCount_ == 0) {
    for (ColumnSlot* slot : slots_) {
      if (slot->IsClaimed()) slot->Add(u"");
    }
    wordCount_ = 1;
  }
}

bool LemmaColumnHandler::AcceptsResource(IQelHasMetadata* metadata) {
  const std::unique_ptr<XmlDom::XmlElement> element = ReadResourceMetadata(metadata);
  if (element == nullptr) return false;
  // A column that was not claimed sets no condition, so a resource is judged only by the columns
  // in use.
  const auto holds = [&](bool claimed, std::u16string_view xpath) {
    return !claimed || SelectsNode(*element, xpath);
  };
  // These three kinds of column are filled from lemma elements alone, so they share one test. A
  // claimed gloss column adds no condition.
  return holds(lemma_.IsClaimed() || language_.IsClaimed() || !fieldLists_.empty(),
                  u"fields/field[@name = 'lemma']") &&
         holds(transliteration_.IsClaimed(),
                  u"fields/field[@name = 'tl-lemma'] | linked-data-types/linked-data-type[@name = 'text+x-tl']") &&
         holds(morph_.IsClaimed() || !parts_.empty(),
                  u"linked-data-types/linked-data-type[contains(@name, 'morph')]") &&
         holds(wordNumber_.IsClaimed(), u"linked-data-types/linked-data-type[@name = 'wn']") &&
         holds(homograph_.IsClaimed(), u"linked-data-types/linked-data-type[@name = 'hg']");
}

}  // namespace LibraryTools
