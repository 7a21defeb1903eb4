// References that depend on the title's languages and interlinear lines:
// morphology codes with their lemma and gloss decoded through the title's
// maps, the language texts of interlinear stacks, and the log lines of the
// checks that do not stop a parse.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "hvr_title_fixture.h"
#include "layout/format/language_list_once.h"
#include "layout/graphics/hgraph_run.h"
#include "layout/title/parsed_references.h"
#include "layout/title/resource_identity.h"
#include "layout/links/resource_url.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/char_run.h"
#include "layout/base/article_anchors.h"
#include "layout/title/title.h"
#include "support/captured_log.h"
#include "support/recorded_assertions.h"
#include "text/language_file_fixture.h"

namespace parsed_references_interlinear_test {

using HvrUtil::ParsedReference;
using HvrUtil::ParsedReferences;
using vestamar::test::CapturedLog;
using vestamar::test::RecordedAssertions;

constexpr int kEnglish = 1033;
constexpr int kHebrew = 1037;
constexpr int kAramaic = 4800;

// The text in UTF-8 without the plane-14 tag characters that mark its
// language (U+E0000 to U+E007F: U+DB40 and a low surrogate to U+DC7F).
std::string Untagged(const unicode::ustring& text) {
  const std::u16string_view view = text.view();
  std::u16string kept;
  for (std::size_t i = 0; i < view.size(); ++i) {
    if (view[i] == 0xDB40 && i + 1 < view.size() && view[i + 1] >= 0xDC00 && view[i + 1] <= 0xDC7F) {
      ++i;
      continue;
    }
    kept.push_back(view[i]);
  }
  return UnicodeRangeToUTF8(kept);
}

// "type.text@language" (text without its language tag), in list order.
std::vector<std::string> Listed(const ParsedReferences& parser) {
  std::vector<std::string> out;
  for (const ParsedReference& reference : parser.GetReferences()) {
    out.push_back(UnicodeRangeToUTF8(reference.type.view()) + "." + Untagged(reference.text) + "@" +
                  std::to_string(reference.language));
  }
  return out;
}

// A title whose morphology codes start with "%"; "/", "^" and "~" end a
// Greek, Hebrew and Aramaic lemma, "`" the code before its gloss. Lemmas
// are Hebrew and glosses English, both stored as UTF-8.
std::unique_ptr<title_testing::TitleFiles> MorphologyTitle(std::uint32_t titleFlags = 0) {
  vestamar::test::TitleFileSpec described = title_testing::TitleWith({title_testing::TextArticle(u"text")});
  described.titleData->titleFlags = titleFlags;
  described.titleData->codeCharacters = "%/^~`";
  vestamar::test::LemmaFontFields fonts;
  fonts.lemmaLanguage = kHebrew;
  fonts.lemmaFont = "UTF8";
  fonts.glossLanguage = kEnglish;
  fonts.glossFont = "UTF8";
  described.lemmaFonts = fonts;
  auto files = title_testing::TitleFiles::Make(described);
  files->object->Open();
  return files;
}

// English, Hebrew and Aramaic in the language table; the first two in the
// language list ("en-US", "he").
class LanguageTextTest : public langtest::LanguageFileTest {
 protected:
  void SetUp() override {
    vestamar::test::LanguageFileContents contents;
    contents.languages.push_back(langtest::Record(kEnglish, kEnglish, "English"));
    contents.languages.push_back(langtest::Record(kHebrew, kHebrew, "Hebrew"));
    contents.languages.push_back(langtest::Record(kAramaic, kAramaic, "Aramaic"));
    install(contents);
    load();
    layout_testing::LoadLanguageListOnce(system_);
  }
};

TEST_F(LanguageTextTest, MorphologyCodesThroughTheTitleMaps) {
  struct Case {
    std::string code;
    std::vector<std::string> want;
  };
  const std::string bara = "\xD7\x91\xD7\xA8\xD7\x90";  // the Hebrew lemma, UTF-8
  const Case cases[] = {
      {"%" + bara + "^Vqp3ms`created",
       {"hvr-morph+he.Vqp3ms@0", "text+he." + bara + "@1037", "text+en.created@1033"}},
      {"%logos/N-NSM", {"hvr-morph+el.N-NSM@0", "text+he.logos@1037"}},
      // The Hebrew delimiter is looked for before the Greek one.
      {"%a/b^c", {"hvr-morph+he.c@0", "text+he.a/b@1037"}},
      // After an Aramaic code the lemma is in the Aramaic language, which
      // has no tag in the list.
      {"%x~Aramaic`g", {"hvr-morph+x-arc.Aramaic@0", "text+.x@4800", "text+en.g@1033"}},
      // No delimiter: all of it is the lemma, and there is no code.
      {"%lemma`x", {"text+he.lemma`x@1037"}},
      {"%^`in the beginning", {"text+en.in_the_beginning@1033"}},
      {"%^V`  ", {"hvr-morph+he.V@0"}},
      {"%" + std::string(300, 'l') + "^" + std::string(70, 'M'),
       {"hvr-morph+he." + std::string(64, 'M') + "@0", "text+he." + std::string(255, 'l') + "@1037"}},
      {"%", {}},
  };
  auto files = MorphologyTitle();
  CTitle* title = files->object.get();
  for (const Case& c : cases) {
    ParsedReferences parser(title);
    const int added = parser.ParseFieldCode(c.code.c_str(), 0x100, 0, 0);
    EXPECT_EQ(Listed(parser), c.want) << c.code;
    EXPECT_EQ(added, static_cast<int>(c.want.size())) << c.code;
  }

  // The lemma and gloss references carry the title's field bits for
  // "lemma" and "gloss" besides the run's.
  ParsedReferences parser(title);
  parser.ParseFieldCode(("%" + bara + "^Vqp3ms`created").c_str(), 0, 0, 0);
  ASSERT_EQ(parser.GetCount(), 3);
  EXPECT_EQ(parser.GetReference(0).fieldBits, 0u);
  EXPECT_EQ(UnicodeRangeToUTF8(parser.GetReference(1).GetFieldNames(title).view()), "lemma");
  EXPECT_EQ(UnicodeRangeToUTF8(parser.GetReference(2).GetFieldNames(title).view()), "gloss");
  EXPECT_EQ(UnicodeRangeToUTF8(parser.GetReference(1).GetFieldNames(nullptr).view()), "");
  // The text is marked with its language in tag characters.
  EXPECT_EQ(parser.GetReference(1).text.view(), u"\U000E0001\U000E0068\U000E0065"
                                                 u"\u05D1\u05E8\u05D0"
                                                 u"\U000E0001\U000E007F");

  // Without a title "%" is no morphology lead: the code is a jump text.
  ParsedReferences untitled;
  untitled.ParseFieldCode("%x^y", 0, 0, 0);
  EXPECT_EQ(Listed(untitled), (std::vector<std::string>{"link.|res=|pos=%25x^y@0"}));
}

TEST(ParsedReferencesLogTest, BadReferenceThroughTheManagerFlagIsLogged) {
  auto files = MorphologyTitle(0x4);
  CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
  ParsedReferences parser(files->object.get());
  parser.ParseFieldCode("=r Gen 1:1 (KJV)", 0, 0, 0);
  // The resource name in parentheses makes a word link as well.
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"link.|ref=BADREF. Gen 1:1 (KJV)|res=HVR:KJV|wordlink=yes@0",
                                                     "BADREF. Gen 1:1 (KJV)@0"}));
  const std::string text = log.text();
  EXPECT_NE(text.find("ParsedReferences"), std::string::npos) << text;
  EXPECT_NE(text.find("Unable to parse =r reference using the data type manager (from ' Gen 1:1 (KJV)')"),
            std::string::npos)
      << text;

  // A typed text is taken as it is, and the parser logs nothing (the title's
  // colour look-up may warn about the data type on its own).
  CapturedLog quiet(kLogError, CapturedLog::StandardError::kSwallow);
  parser.Reset();
  parser.ParseFieldCode("=rbible.1.1.1", 0, 0, 0);
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"bible.1.1.1@0"}));
  EXPECT_EQ(quiet.text().find("ParsedReferences"), std::string::npos) << quiet.text();
}

TEST(ParsedReferencesAnchorTest, AnAnchorGivesItsReferencesOnceUntilReset) {
  auto files = MorphologyTitle();
  CTitle* title = files->object.get();
  title->AddArticleAnchors(0, 20, std::make_shared<const ArticleAnchors>(ArticleAnchors{{">[7225", 40, 3}, {">]746", 50, 2}}));
  CRun first;
  first.SetFlags(CRun::kLink);
  first.SetLinkIds({20, 21, 99});  // 99 names no loaded anchor
  CRun second;
  second.SetFlags(CRun::kLink);
  second.SetLinkIds({21});

  ParsedReferences parser(title);
  EXPECT_EQ(parser.ParseRun(&first), 2);
  EXPECT_EQ(parser.ParseRun(&second), 0);
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"strongs+h.7225@0", "strongs+g.746@0"}));
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  parser.GetReference(1).GetSpan(start, length);
  EXPECT_EQ(start, 50u);
  EXPECT_EQ(length, 2u);
  EXPECT_FALSE(parser.GetReference(1).IsLocal());
  parser.Reset();
  EXPECT_EQ(parser.ParseRun(&second), 1);

  // Local codes and anchors by "ref-type": both kinds without the option.
  CRun both;
  both.SetLink(">@5");
  both.SetLinkIds({20});
  const std::pair<const char16_t*, std::vector<std::string>> cases[] = {
      {u"", {"tvm.5@0", "strongs+h.7225@0"}},
      {u"|ref-type=local", {"tvm.5@0"}},
      {u"|ref-type=article", {"strongs+h.7225@0"}},
  };
  for (const auto& [options, want] : cases) {
    ParsedReferences each(title);
    each.SetOptionsFromText(options);
    each.ParseRun(&both);
    EXPECT_EQ(Listed(each), want) << UnicodeRangeToUTF8(std::u16string_view(options));
    if (!want.empty()) {
      EXPECT_EQ(each.GetReference(0).IsLocal(), want.front() == "tvm.5@0");
    }
  }
}

TEST(ParsedReferencesPictureTest, PicturesByTheirExtension) {
  auto files = MorphologyTitle();
  CTitle* title = files->object.get();
  const unicode::ustring resource = HvrUtil::GetTitleResourceId(*title);
  struct Case {
    const char* nameText;  // the picture run's name text
    const char* type;  // null: no reference
    const char* name;
  };
  const Case cases[] = {
      {"[TwipsY=240]!maps/Jerusalem.HsG", "hvr-hsg", "maps/Jerusalem.HsG"},
      {"!photo.v2.jpg", "jpg", "photo.v2.jpg"},
      {"!noextension", "", "noextension"},
      {"!.png", "", ".png"},  // a point that starts the name is no extension
      {"nobang.png", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    CHGraphRun picture(c.nameText, 97, nullptr);
    ParsedReferences parser(title);
    const int added = parser.ParseRun(&picture);
    if (c.type == nullptr) {
      EXPECT_EQ(added, 0) << c.nameText;
      continue;
    }
    ASSERT_EQ(added, 1) << c.nameText;
    // "%" in a value is written "%25".
    std::string path;
    for (char each : UnicodeRangeToUTF8(
             HvrUtil::MakeResourceUrl(resource, unicode::ustring(c.name, std::strlen(c.name))).view())) {
      path += each == '%' ? std::string("%25") : std::string(1, each);
    }
    EXPECT_EQ(Listed(parser).at(0), "image.|type=" + std::string(c.type) + "|res=" +
                                        UnicodeRangeToUTF8(resource.view()) + "|name=" + c.name +
                                        "|path=" + path + "@0")
        << c.nameText;
  }

  // A picture's own field codes follow its image.
  CHGraphRun coded("!a.gif", 97, nullptr);
  coded.SetLink(">[1");
  ParsedReferences parser(title);
  EXPECT_EQ(parser.ParseRun(&coded), 2);
  EXPECT_EQ(Listed(parser).at(1), "strongs+h.1@0");
  parser.SetOptionsFromText(u"|data-type-exclude=image");
  EXPECT_EQ(parser.ParsePictureRun(&coded), 0);
}

// A stack of four lines: 0 the Hebrew word, which carries the code ">[1254";
// 1 a transliteration and 2 a gloss, both English; 3 a run with no text and
// the code ">@8804". The stack itself carries ">]746".
class InterlinearStackTest : public LanguageTextTest {
 protected:
  void SetUp() override {
    LanguageTextTest::SetUp();
    files_ = MorphologyTitle();
    data_ = files_->object->GetInterlinearData(true);
    for (int i = 0; i < 4; ++i) data_->AddLine().language = kEnglish;
  }

  std::unique_ptr<CInterlinearRun> Stack(std::uint16_t kind = CInterlinearRun::kLineMaskType) {
    auto stack = std::make_unique<CInterlinearRun>(files_->object.get(), kind);
    stack->SetLink(">]746");
    stack->AddRun(0, 0, Text(kHebrew, u"\u05D1\u05E8\u05D0", ">[1254"));
    stack->AddRun(1, 0, Text(kEnglish, u"bara"));
    stack->AddRun(2, 0, Text(kEnglish, u"created"));
    auto strongs = std::make_unique<CRun>();
    strongs->SetLink(">@8804");
    stack->AddRun(3, 0, std::move(strongs));
    return stack;
  }

  static std::unique_ptr<CCharRun> Text(int language, std::u16string text, const char* code = nullptr,
                                        std::uint16_t flags = 0, std::uint32_t fields = 0) {
    auto run = std::make_unique<CCharRun>(language, text.c_str(), static_cast<int>(text.size()), nullptr, flags, 0,
                                          fields);
    if (code != nullptr) run->SetLink(code);
    return run;
  }

  std::vector<std::string> Parse(CRun* stack, const char16_t* options = u"") {
    ParsedReferences parser(files_->object.get());
    parser.SetOptionsFromText(options);
    const int added = parser.ParseRun(stack);
    EXPECT_EQ(added, parser.GetCount());
    return Listed(parser);
  }

  std::unique_ptr<title_testing::TitleFiles> files_;
  CInterlinearData* data_ = nullptr;
};

TEST_F(InterlinearStackTest, LinesInOrderWithTheirLanguageTexts) {
  const std::string word = "text+he.\xD7\x91\xD7\xA8\xD7\x90@1037";
  struct Case {
    const char* name;
    std::vector<std::int32_t> order;
    const char16_t* options;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"top line 0 gives no text",
       {0, 1, 2, 3},
       u"",
       {"strongs+g.746@0", "strongs+h.1254@0", "text+en.bara@1033", "text+en.created@1033", "tvm.8804@0"}},
      {"lines in display order, the first shown on top",
       {2, 1, 0, 3},
       u"",
       {"strongs+g.746@0", "text+en.bara@1033", word, "strongs+h.1254@0", "tvm.8804@0"}},
      {"own order, line 0 on top",
       {2, 1, 0, 3},
       u"|interlinear-top-line=default",
       {"strongs+g.746@0", "strongs+h.1254@0", "text+en.bara@1033", "text+en.created@1033", "tvm.8804@0"}},
      {"a line switched off still gives references",
       {1000, 1, 2, 3},
       u"",
       {"strongs+g.746@0", word, "strongs+h.1254@0", "text+en.created@1033", "tvm.8804@0"}},
      {"order entries naming no line are skipped",
       {0, 1, 7, 3},
       u"",
       {"strongs+g.746@0", "strongs+h.1254@0", "text+en.bara@1033", "tvm.8804@0"}},
      {"type filter", {0, 1, 2, 3}, u"|data-type=text", {"text+en.bara@1033", "text+en.created@1033"}},
  };
  for (const Case& c : cases) {
    for (std::int32_t i = 0; i < 4; ++i) data_->SetOrderEntry(i, c.order[static_cast<std::size_t>(i)]);
    auto stack = Stack();
    EXPECT_EQ(Parse(stack.get(), c.options), c.want) << c.name;
  }
}

TEST_F(InterlinearStackTest, HiddenAndHidableLines) {
  const std::vector<std::string> all{"strongs+g.746@0", "strongs+h.1254@0", "text+en.bara@1033",
                                     "text+en.created@1033", "tvm.8804@0"};
  // A line that is not available gives nothing, not even its codes.
  CInterlinearData::SetState(*data_->GetLine(3), CInterlinearData::kAvailable, false);
  auto stack = Stack();
  EXPECT_EQ(Parse(stack.get()),
            (std::vector<std::string>{"strongs+g.746@0", "strongs+h.1254@0", "text+en.bara@1033",
                                      "text+en.created@1033"}));
  CInterlinearData::SetState(*data_->GetLine(3), CInterlinearData::kAvailable, true);

  // A hidable line keeps its text unless hidable text is turned off.
  data_->GetLine(1)->options |= 0x20;
  EXPECT_EQ(Parse(stack.get()), all);
  EXPECT_EQ(Parse(stack.get(), u"|hidable-text=no"),
            (std::vector<std::string>{"strongs+g.746@0", "strongs+h.1254@0", "text+en.created@1033", "tvm.8804@0"}));
  data_->GetLine(1)->options &= ~0x20u;

  // A hidable run gives no text then, but its codes still count.
  auto hidable = Stack();
  hidable->AddRun(2, 0, Text(kEnglish, u"x", ">[1", 0x2000));
  EXPECT_EQ(Parse(hidable.get(), u"|hidable-text=no"),
            (std::vector<std::string>{"strongs+g.746@0", "strongs+h.1254@0", "text+en.bara@1033",
                                      "text+en.created@1033", "strongs+h.1@0", "tvm.8804@0"}));
}

TEST_F(InterlinearStackTest, OnlyStackKindsWithLinesAndATitleReadTheLines) {
  auto other = Stack(1);
  EXPECT_EQ(Parse(other.get()), (std::vector<std::string>{"strongs+g.746@0"}));
  auto packed = Stack(CInterlinearRun::kPackedType);
  EXPECT_EQ(Parse(packed.get()).size(), 5u);

  auto stack = Stack();
  ParsedReferences untitled;
  EXPECT_EQ(untitled.ParseRun(stack.get()), 1);
  EXPECT_EQ(Listed(untitled), (std::vector<std::string>{"strongs+g.746@0"}));
}

TEST_F(InterlinearStackTest, RunsOfOneLineJoinOrGiveTheirOwnTexts) {
  data_->GetLine(2)->fields = 0x3;
  // One language: one text, with the field bits of every run kept, the
  // empty one included.
  {
    auto stack = Stack();
    stack->AddRun(2, 0, Text(kEnglish, u"", nullptr, 0, 0x4));
    stack->AddRun(2, 0, Text(kEnglish, u" all", nullptr, 0, 0x8));
    ParsedReferences parser(files_->object.get());
    parser.SetOptionsFromText(u"|data-type=text");
    RecordedAssertions checks;
    parser.ParseRun(stack.get());
    EXPECT_EQ(Listed(parser), (std::vector<std::string>{"text+en.bara@1033", "text+en.created_all@1033"}));
    EXPECT_EQ(parser.GetReference(1).fieldBits, 0xCu);
    EXPECT_TRUE(checks.expressions().empty());
  }
  // Two languages: each run gives its own text with its own bits, and a run
  // without all of the line's field bits is reported; the parse goes on.
  {
    auto stack = Stack();
    stack->AddRun(2, 0, Text(kHebrew, u"\u05D0", nullptr, 0, 0x3));
    ParsedReferences parser(files_->object.get());
    parser.SetOptionsFromText(u"|data-type=text");
    RecordedAssertions checks;
    CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
    parser.ParseRun(stack.get());
    EXPECT_EQ(Listed(parser), (std::vector<std::string>{"text+en.bara@1033", "text+en.created@1033",
                                                        "text+he.\xD7\x90@1037"}));
    EXPECT_EQ(parser.GetReference(2).fieldBits, 0x3u);
    const std::string check =
        "m_pTitle->m_fCompiling || (pThisRun->GetFieldBits() & pInterData->GetLine(nLine)->nFieldBits) == "
        "pInterData->GetLine(nLine)->nFieldBits";
    EXPECT_EQ(checks.expressions(), std::vector<std::string>{check});
    EXPECT_NE(log.text().find("Assertion '" + check + "' failed"), std::string::npos) << log.text();
  }
}

TEST_F(InterlinearStackTest, TheRunWindowAppliesToTheFirstLineOnly) {
  auto stack = std::make_unique<CInterlinearRun>(files_->object.get(), CInterlinearRun::kLineMaskType);
  auto word = Text(kHebrew, u"\u05D0", nullptr, CRun::kLink);
  word->AddLinkSpan(">[1", 10, 2);
  stack->AddRun(0, 0, std::move(word));
  auto number = std::make_unique<CRun>();
  number->SetFlags(CRun::kLink);
  number->AddLinkSpan(">[2", 10, 2);
  stack->AddRun(3, 0, std::move(number));

  ParsedReferences parser(files_->object.get());
  parser.SetRunWindow(100, 0, 5);
  parser.ParseRun(stack.get());
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"strongs+h.2@0"}));
  parser.Reset();
  parser.SetRunWindow(100, 0, 11);
  parser.ParseRun(stack.get());
  EXPECT_EQ(Listed(parser), (std::vector<std::string>{"strongs+h.1@0", "strongs+h.2@0"}));
}

}  // namespace parsed_references_interlinear_test
