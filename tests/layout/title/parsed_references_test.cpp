/*
 * Checks how field codes, marks, runs and Bible reference texts become typed references, which of
 * them a parser admits and in what order it lists them. Most tests build a parser, with or without
 * an opened title, feed it a code or a run and compare the list as "type.text@language" strings.
 * The title supplies the resource id and the flag that picks how Bible texts are read. Filters,
 * flags and the run window are set before the parse or add they are to act on. Promotion to the
 * primary references also depends on a registered word-link table, which one test puts in place
 * for its own duration.
 */
#include "layout/title/parsed_references.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/collections/name_value_map.h"
#include "core/interfaces/word_link_data_types.h"
#include "core/unicode/utf8.h"
#include "hvr_title_fixture.h"
#include "layout/title/resource_identity.h"
#include "layout/runs/run.h"
#include "refs/system/bible_reference_data.h"

namespace {

using HvrUtil::ParsedReference;
using HvrUtil::ParsedReferences;

std::string Utf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// "type.text@language" for each reference, in list order.
std::vector<std::string> Listed(const ParsedReferences& parser) {
  std::vector<std::string> out;
  for (const ParsedReference& reference : parser.GetReferences()) {
    // GetTypedReference puts a point between type and text, so type strongs+h, text 7225 and
    // language 0 list as "strongs+h.7225@0". The language is listed too because its negative
    // values carry the primary rule, which type and text would not show.
    out.push_back(Utf8(reference.GetTypedReference()) + "@" + std::to_string(reference.language));
  }
  return out;
}

// titleFlags 0x4 sends Bible reference texts through the data type manager. The resource name
// decides whether a name in parentheses after a mark counts as the title's own.
std::unique_ptr<title_testing::TitleFiles> TitleWithData(std::uint32_t titleFlags, std::string codeCharacters,
                                                        std::string resourceName = "Sample") {
  vestamar::test::TitleFileSpec spec = title_testing::TitleWith({title_testing::TextArticle(u"text")});
  spec.titleData->titleFlags = titleFlags;
  spec.titleData->codeCharacters = std::move(codeCharacters);
  spec.titleData->resourceName = std::move(resourceName);
  auto files = title_testing::TitleFiles::Make(spec);
  files->object->Open();
  return files;
}

// A word-link table that marks some names as hyperlinks.
class HyperlinkNames : public IWordLinkDataTypes {
 public:
  explicit HyperlinkNames(std::vector<std::u16string> names) : names_(std::move(names)) {
    RegisterWordLinkDataTypes(this);
  }
  // Registers null, not whichever table was there before, so keep only one instance alive at a
  // time.
  ~HyperlinkNames() override { RegisterWordLinkDataTypes(nullptr); }
  // Names match whole and with their case, so "strongs" does not cover "strongs+g". On a miss info
  // is left as the caller passed it.
  bool FindDataType(std::u16string_view name, WordLinkDataTypeInfo& info) override {
    for (const auto& each : names_) {
      if (each == name) {
        info.isHyperlink = true;
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<std::u16string> names_;
};

TEST(ParsedReferencesGrammarTest, FieldCodesWithoutTitle) {
  struct Case {
    const char* code;
    // Third argument of ParseFieldCode: 0x8000 gives the number references language -1, and 0x2
    // turns the 1234@NA26 jump from a link into a popup of type jump.
    std::uint16_t flags;
    std::vector<std::string> want;
  };
  // After ">" the sign before a number picks its type: "[" strongs+h, "]" strongs+g, "@" tvm; the
  // 8 in ";x8" stays with the tvm before it. A trailing a or f is kept, a g is dropped. Before
  // @STRONGS a leading zero is removed and can change the type: 0430 gives strongs+h.430 and 3056
  // gives strongs+g.3056, but 08680 goes to tvm, as does the long row of nines, whose digits are
  // all kept.
  const Case cases[] = {
      {">[7225]746@5781;x8", 0, {"strongs+h.7225@0", "strongs+g.746@0", "tvm.5781@0", "tvm.8@0"}},
      {">[7225a]12f", 0x8000, {"strongs+h.7225a@-1", "strongs+g.12f@-1"}},
      {">[12g", 0, {"strongs+h.12@0"}},
      {">[12#34", 0, {"strongs+h.12@0"}},
      {">", 0, {}},
      {">x12", 0, {}},
      {">[", 0, {}},
      {"0430@STRONGS", 0x8000, {"strongs+h.430@STRONGS@-1"}},
      {"3056@STRONGS", 0, {"strongs+g.3056@STRONGS@0"}},
      {"5692@TVM", 0, {"tvm.5692@TVM@0"}},
      {"9000@TVM", 0, {"tvm.9000@TVM@0"}},
      {"08680@STRONGS", 0, {"tvm.8680@STRONGS@0"}},
      {"99999999999999999999@STRONGS", 0, {"tvm.99999999999999999999@STRONGS@0"}},
      {"1234@NA26", 0, {"link.|res=HVR:NA26|pos=1234@0"}},
      {"1234@NA26", 0x2, {"popup.|res=HVR:NA26|pos=1234|type=jump@0"}},
      {"=i1234", 0, {"popup.|res=|pos=1234|type=jump@0"}},
      {"=j12", 0, {"link.|res=|pos=12@0"}},
      {"=*hello", 0, {"text.hello@0"}},
      {"=ego", 0, {"cmd.go@0"}},
      {"=x12", 0, {}},
      {"=", 0, {}},
      {"!run=1", 0, {"hvrmacro.|data=run%3D1@0"}},
      {"=slemma,gloss:strongs+h.7225", 0, {"strongs+h.7225@0"}},
      {"=sa:b.c", 0, {"b.c@0"}},
      {"=sSTRONGS+G.3056", 0, {"strongs+g.3056@0"}},
      {"=snopoint", 0, {}},
      {"=d/strongs+g.1//tvm.2/", 0, {"strongs+g.1@0", "tvm.2@0"}},
      {"=d", 0, {}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    ParsedReferences parser;
    const int added = parser.ParseFieldCode(c.code, 0, c.flags, 0);
    EXPECT_EQ(Listed(parser), c.want) << c.code;
    // The returned count must agree with the list, so a code that cannot be read, such as
    // "=snopoint", returns 0.
    EXPECT_EQ(added, static_cast<int>(c.want.size())) << c.code;
  }
}

TEST(ParsedReferencesGrammarTest, MarkItemsCarryFieldNamesAndInlineLanguages) {
  ParsedReferences parser;
  // The names before the colon belong to the reference after it. The empty name between the two
  // commas is dropped, which leaves two, and they can be read without a title because the
  // reference stores them itself.
  parser.ParseFieldCode("=slemma,,gloss:strongs+h.7225", 0, 0, 0);
  ASSERT_EQ(parser.GetCount(), 1);
  const ParsedReference& reference = parser.GetReference(0);
  EXPECT_EQ(Utf8(reference.GetFieldNames(nullptr)), "lemma gloss");
  EXPECT_EQ(reference.fieldNames.size(), 2u);

  // Bit 0 of both flags words: inline numbers are always primary.
  ParsedReferences both;
  // Both items get the same flags, but only strongs+g is an inline number type and takes language
  // -2; bible keeps 0.
  both.AddMarkReferences({u"strongs+g.3056", u"bible.1.1.1"}, 0, 0x1, 0x1);
  EXPECT_EQ(Listed(both), (std::vector<std::string>{"strongs+g.3056@-2", "bible.1.1.1@0"}));
  EXPECT_TRUE(both.GetReference(0).IsPrimary());
  // Bit 15 without 0x200: never primary; with 0x1000 a repeat is dropped.
  ParsedReferences plain;
  plain.AddMarkReferences({u"tvm.5", u"tvm.5"}, 0, 0x8000, 0x1000);
  EXPECT_EQ(Listed(plain), (std::vector<std::string>{"tvm.5@-1"}));
}

TEST(ParsedReferencesGrammarTest, CodesThatNeedTheTitle) {
  auto files = TitleWithData(0, "");
  CTitle* title = files->object.get();
  // Read from the title, so the expected texts below do not depend on how the id is formed.
  const std::string resource = Utf8(HvrUtil::GetTitleResourceId(*title));

  ParsedReferences parser(title);
  parser.ParseFieldCode(">[12#34", 0, 0, 0);
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"strongs+h.12@0"}));

  parser.Reset();
  parser.ParseFieldCode("=i1234", 0, 0, 0);
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"popup.|res=" + resource + "|pos=1234|type=jump@0"}));

  parser.Reset();
  // With a title the macro gets a res value ahead of its data; without one, "!run=1" gave data
  // alone.
  parser.ParseFieldCode("!m", 0, 0, 0);
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"hvrmacro.|res=" + resource + "|data=m@0"}));

  // A mark naming another resource links there too; its own resource does not
  // become a word link.
  parser.Reset();
  parser.ParseFieldCode("=sstrongs+g.3056(NA26)", 0, 0, 0);
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"link.|ref=strongs+g.3056|res=HVR:NA26|wordlink=yes@0",
                                                     "strongs+g.3056@0"}));
  parser.Reset();
  // The title is named "Sample" and the mark says "sample": the names are compared without regard
  // to case.
  parser.ParseFieldCode("=sstrongs+g.3056(sample)", 0, 0, 0);
  EXPECT_EQ(Listed(parser),
            (std::vector<std::string>{"link.|ref=strongs+g.3056|res=" + resource + "@0", "strongs+g.3056@0"}));
}

TEST(ParsedReferencesGrammarTest, BibleReferenceTextsThroughTheManagerFlag) {
  auto files = TitleWithData(0x4, "");
  CTitle* title = files->object.get();
  std::vector<unicode::ustring> items;
  unicode::ustring resourceName;
  // No manager: a bad reference and the logged error.
  EXPECT_EQ(HvrUtil::ParseBibleReferenceText(title, "Gen 1:1", items, &resourceName), 1);
  EXPECT_EQ(Utf8(items.at(0)), "BADREF.Gen 1:1");

  // Emptied so that at(0) below cannot be the bad reference from the call before.
  items.clear();
  // A text that is already typed needs no manager. It is kept whole, parentheses included, and the
  // name inside them is also handed out through resourceName.
  EXPECT_EQ(HvrUtil::ParseBibleReferenceText(title, "bible.1.1.1(NRSV)", items, &resourceName), 1);
  EXPECT_EQ(Utf8(items.at(0)), "bible.1.1.1(NRSV)");
  EXPECT_EQ(Utf8(resourceName), "NRSV");

  ParsedReferences parser(title);
  parser.ParseFieldCode("=rGen 1:1", 0, 0, 0);
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"BADREF.Gen 1:1@0"}));
}

TEST(ParsedReferencesGrammarTest, BibleReferenceTextsThroughPassages) {
  // Passages can be read only with this data loaded, so the test is skipped, not failed, where it
  // is absent.
  if (!refs::LoadBibleReferenceData()) GTEST_SKIP() << "no Bible reference data";
  struct Case {
    const char* text;
    std::vector<std::string> want;
  };
  // Spaces around the text are ignored and ";" separates the items. A range repeats book, chapter
  // and verse on both sides: Gen 1:1-5 gives 1.1.1-1.1.5.
  const Case cases[] = {
      {"Gen 1:1", {"bible.1.1.1"}},
      {"  Gen 1:1-5 ", {"bible.1.1.1-1.1.5"}},
      {"Gen 1:1; Exod 2:3", {"bible.1.1.1", "bible.2.2.3"}},
      {"Gen 1:1 (KJV)", {"bible.1.1.1"}},
      // The map name is lower-cased and loses its spaces.
      {"[Syn ODAL] Gen 1:1", {"bible+synodal.1.1.1"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<unicode::ustring> items;
    // Without a title there is no manager flag, so the text is read as passages. The name output
    // may be null; "(KJV)" is then simply missing from the item.
    const int count = HvrUtil::ParseBibleReferenceText(nullptr, c.text, items, nullptr);
    std::vector<std::string> got;
    for (const auto& item : items) got.push_back(Utf8(item));
    EXPECT_EQ(got, c.want) << c.text;
    EXPECT_EQ(count, static_cast<int>(c.want.size())) << c.text;
  }
}

TEST(ParsedReferencesFilterTest, TypeFilters) {
  struct Case {
    const char16_t* options;
    const char16_t* type;
    bool admitted;
  };
  // A plain name covers its subtypes, so strongs admits or excludes strongs+g and strongs+h,
  // unless the match is exact. Names are separated by spaces, and an empty data-type lets datatype
  // count. A type must pass both filters: strongs+h is refused when strongs is included but
  // strongs+h excluded. An exact match with no names filters nothing.
  const Case cases[] = {
      {u"|data-type=strongs", u"strongs+g", true},
      {u"|data-type=strongs|data-type-name-match=exact", u"strongs+g", false},
      {u"|data-type=strongs+g", u"strongs+g", true},
      {u"|datatype=tvm  strongs", u"tvm", true},
      {u"|data-type=|datatype=tvm", u"strongs+h", false},
      {u"|data-type=strongs|data-type-exclude=tvm", u"bible", false},
      {u"|data-type=strongs|data-type-exclude=strongs+h", u"strongs+h", false},
      {u"|data-type-exclude=strongs", u"strongs+h", false},
      {u"|data-type-exclude=strongs", u"bible", true},
      {u"|data-type-name-match=exact", u"strongs+h", true},
  };
  for (const Case& c : cases) {
    ParsedReferences parser;
    parser.SetOptionsFromText(c.options);
    // AddReference returns null for a reference it refuses.
    EXPECT_EQ(parser.AddReference(c.type, u"1", 0, 0) != nullptr, c.admitted) << Utf8(c.options);
  }
}

TEST(ParsedReferencesFilterTest, FieldFilterMissingFromTitle) {
  auto files = TitleWithData(0, "");
  ParsedReferences parser(files->object.get());
  parser.SetOptionsFromText(u"|field=lemma");
  // The title has no field called lemma, so the filter gets no bits. It still works by name: a
  // reference passes if lemma is among the names given with it, while bits alone, even 0xFFFF, do
  // not help.
  EXPECT_EQ(parser.GetFieldMask(), 0u);
  std::vector<unicode::ustring> named{u"gloss", u"lemma"};
  EXPECT_NE(parser.AddReference(u"strongs+h", u"1", 0, 0x1, &named), nullptr);
  // An admitted reference empties the caller's vector, so each call here gets one of its own.
  EXPECT_TRUE(named.empty());
  std::vector<unicode::ustring> other{u"gloss"};
  EXPECT_EQ(parser.AddReference(u"strongs+h", u"2", 0, 0x1, &other), nullptr);
  EXPECT_EQ(parser.AddReference(u"strongs+h", u"3", 0, 0xFFFF), nullptr);

  // Clear keeps the field filter, drops the type filters and flags.
  parser.SetOptionsFromText(u"|data-type=bible|hyperlink-promote=no");
  parser.Clear();
  EXPECT_EQ(parser.GetFlags(), 0u);
  // Refused by the field filter, which Clear kept, as no names are given.
  EXPECT_EQ(parser.AddReference(u"strongs+h", u"4", 0, 0), nullptr);
  std::vector<unicode::ustring> again{u"lemma"};
  // Admitted only because data-type=bible is gone; that filter would refuse strongs+h whatever its
  // field names.
  EXPECT_NE(parser.AddReference(u"strongs+h", u"4", 0, 0, &again), nullptr);
}

TEST(ParsedReferencesFilterTest, PrimaryOrderAndLanguages) {
  // Declared first, so the table is in place for the adds below and, as locals are destroyed in
  // reverse order, outlives the parsers.
  HyperlinkNames hyperlinks({u"strongs+g", u"bible"});
  auto files = TitleWithData(0, "");
  ParsedReferences parser(files->object.get());
  parser.AddReference(u"tvm", u"plain", 0, 0);          // not a hyperlink
  parser.AddReference(u"strongs+g", u"A", 0, 0);        // primary
  parser.AddReference(u"bible", u"B", 0, 0);            // primary
  parser.AddReference(u"strongs+g", u"never", -1, 0);   // -1: never primary
  parser.AddReference(u"tvm", u"always", -2, 0);        // -2: always primary
  // Primary references form a block at the front, each placed behind the earlier primaries: A, B
  // and always lead in the order they were added, and plain follows although it came first.
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"strongs+g.A@0", "bible.B@0", "tvm.always@-2", "tvm.plain@0",
                                                      "strongs+g.never@-1"}));
  EXPECT_EQ(parser.GetPrimaryCount(), 3);
  EXPECT_TRUE(parser.HasReferences());

  ParsedReferences unpromoted(files->object.get());
  EXPECT_EQ(unpromoted.SetFlags(ParsedReferences::kNoPromotion), 0u);
  unpromoted.AddReference(u"tvm", u"plain", 0, 0);
  // kNoPromotion overrules even -2: the reference keeps that language but is listed in the order
  // of adding.
  unpromoted.AddReference(u"strongs+g", u"A", -2, 0);
  EXPECT_EQ(Listed(unpromoted), (std::vector<std::string>{"tvm.plain@0", "strongs+g.A@-2"}));
  // False although two references are listed: HasReferences tells only whether there is a primary
  // one.
  EXPECT_FALSE(unpromoted.HasReferences());

  // Without a title only -2 promotes.
  ParsedReferences untitled;
  untitled.AddReference(u"strongs+g", u"A", 0, 0);
  EXPECT_FALSE(untitled.HasReferences());
}

TEST(ParsedReferencesFilterTest, RunWindowOverCodeEntries) {
  struct Case {
    std::int32_t start;
    std::int32_t count;
    // Arguments of SetRunWindow. With {100, 0, 5} the span at 102 is admitted because it lies in
    // 100 to 105, and the one at 3 because it lies in 0 to 5 without the 100 added. Those at 10
    // and 200 lie in neither.
    std::uint32_t window[3];
    bool admitted;
  };
  const Case cases[] = {
      {-1, -1, {100, 0, 5}, true},  // no span: no window test
      {3, 1, {100, 0, 5}, true},    // admitted by the second test
      {10, 10, {100, 0, 5}, false},
      {102, 3, {100, 0, 5}, true},
      {200, 3, {100, 0, 5}, false},
      {200, 3, {0, 0, 0xFFFFFFFFu}, true},
  };
  for (const Case& c : cases) {
    CRun run;
    run.SetFlags(CRun::kLink);
    run.AddLinkSpan(">[7225", c.start, c.count);
    ParsedReferences parser;
    parser.SetRunWindow(c.window[0], c.window[1], c.window[2]);
    EXPECT_EQ(parser.ParseRun(&run), c.admitted ? 1 : 0) << c.start << " " << c.count;
    // A refused code leaves the list empty, so there is no reference 0 to read.
    if (c.admitted) {
      std::uint32_t start = 0;
      std::uint32_t length = 0;
      parser.GetReference(0).GetSpan(start, length);
      // Without a span, -1 is compared as unsigned, so both start and length read back as
      // 0xFFFFFFFF.
      EXPECT_EQ(start, static_cast<std::uint32_t>(c.start));
      EXPECT_EQ(length, static_cast<std::uint32_t>(c.count));
      EXPECT_TRUE(parser.GetReference(0).IsLocal());
    }
  }
}

TEST(ParsedReferencesRunTest, FieldRunsCodesAndAnnotations) {
  CRun run;
  run.SetFlags(CRun::kLink | 0x8000);
  run.SetFields(0x4);
  run.SetLink(">[1]2");
  ParsedReferences parser;
  EXPECT_EQ(parser.ParseRun(&run), 2);
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"strongs+h.1@-1", "strongs+g.2@-1"}));
  EXPECT_EQ(parser.GetReference(0).fieldBits, 0x4u);
  // SetLink stores a code without a span, unlike AddLinkSpan in the window test.
  EXPECT_EQ(parser.GetReference(0).start, ParsedReference::kNoSpan);

  // Article references only: the local code is not read.
  ParsedReferences articleOnly;
  articleOnly.SetOptionsFromText(u"|ref-type=article");
  EXPECT_EQ(articleOnly.ParseRun(&run), 0);

  CRun annotation;
  // With state 0x4 ParseRun takes the run as an annotation: its link text becomes the id as it
  // stands and is not read as a field code.
  annotation.SetState(0x4);
  annotation.SetLink("n12");
  ParsedReferences annotations;
  EXPECT_EQ(annotations.ParseRun(&annotation), 1);
  EXPECT_EQ(Listed(annotations), (std::vector<std::string>{"annotation.id=n12@0"}));
  // An excluded annotation counts 0: the count is what was really added.
  ParsedReferences excluded;
  excluded.SetOptionsFromText(u"|data-type-exclude=annotation");
  EXPECT_EQ(excluded.ParseAnnotationRun(&annotation), 0);
  EXPECT_EQ(excluded.ParseRun(nullptr), 0);
}

TEST(ParsedReferencesHelperTest, SmallHelpers) {
  EXPECT_TRUE(HvrUtil::IsInlineNumberType(u"strongs+h"));
  EXPECT_TRUE(HvrUtil::IsInlineNumberType(u"louw"));
  // The comparison heeds case, so a type must be in lower case before it is tested here.
  EXPECT_FALSE(HvrUtil::IsInlineNumberType(u"Strongs+h"));
  EXPECT_FALSE(HvrUtil::IsInlineNumberType(u"strongs"));

  // U+FEFF and a zero unit count as blank like the spaces. The length is passed separately because
  // the zero does not end the text.
  const char16_t blank[] = {u' ', 0xFEFF, 0, u' '};
  EXPECT_TRUE(HvrUtil::IsBlankText(blank, 4));
  EXPECT_TRUE(HvrUtil::IsBlankText(blank, 0));
  const char16_t word[] = {u' ', u'a'};
  EXPECT_FALSE(HvrUtil::IsBlankText(word, 2));

  unicode::ustring head;
  unicode::ustring tail(u"kept");
  // Without a point the whole text goes to head and tail is not touched, so a caller that reuses
  // tail still has its old content.
  HvrUtil::SplitAtPoint(u"nopoint", head, tail);
  EXPECT_EQ(Utf8(head), "nopoint");
  EXPECT_EQ(Utf8(tail), "kept");
  // The split is at the first point; later ones stay in tail.
  HvrUtil::SplitAtPoint(u"bible.1.2.3", head, tail);
  EXPECT_EQ(Utf8(head), "bible");
  EXPECT_EQ(Utf8(tail), "1.2.3");

  ParsedReferences parser;
  parser.AddReference(u"strongs+h", u"7225", 0, 0);
  EXPECT_TRUE(parser.HasSameReference(u"strongs+h", u"7225"));
  EXPECT_FALSE(parser.HasSameReference(u"strongs+h", u"722"));
  EXPECT_EQ(Utf8(parser.GetReference(0).GetTypedReference()), "strongs+h.7225");
  EXPECT_TRUE(parser.GetReference(0).HasReferenceText());
  parser.Reset();
  EXPECT_EQ(parser.GetCount(), 0);
}

TEST(ParsedReferencesHelperTest, LanguageTextReferences) {
  unicode::ustring type;
  unicode::ustring text;
  HvrUtil::MakeLanguageTextReference(u"", 1033, type, text);
  EXPECT_TRUE(type.empty());
  // No tag is found for language 0xFFFF, so the type ends after the plus sign. The space in the
  // text becomes an underscore.
  HvrUtil::MakeLanguageTextReference(u"in the", 0xFFFF, type, text);
  EXPECT_EQ(Utf8(type), "text+");
  EXPECT_EQ(Utf8(text), "in_the");
}

}  // namespace
