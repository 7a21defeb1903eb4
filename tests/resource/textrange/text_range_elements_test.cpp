// Fields and elements of a text range, over John 3 of the committed KJV
// cut: Strong's links on the words, the words of Christ as field "jesus".
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/resource_text_range.h"
#include "core/interfaces/word_link_data_types.h"
#include "core/unicode/ustring.h"
#include "indexes/article/article_index.h"
#include "kjv_chapter_title.h"
#include "layout/article/range_functor.h"
#include "layout/runs/run.h"
#include "layout/base/article_anchors.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace text_range_elements_test {
namespace {

using KardoRes::CKardoResourceTextRange;
using text_range_testing::FakeTextRangeResource;
using text_range_testing::KjvChapterTitle;
using text_range_testing::KjvCut;

struct Element {
  std::u16string text;
  std::u16string covered;
  std::u16string fields;
  std::int32_t start = -1;
  std::int32_t end = -1;
};

std::u16string PlainOf(CKardoResourceTextRange& range) {
  const unicode::ustring plain = range.GetPlainText(range.GetStart(), range.GetEnd());
  std::u16string units(plain.begin(), plain.end());
  while (!units.empty() && units.back() == 0) units.pop_back();
  return units;
}

// The elements of a range; the records are freed here.
std::vector<Element> TakeElements(CKardoResourceTextRange& range, const unicode::ustring& options) {
  std::uint32_t count = 99;
  TextRangeElement* elements = nullptr;
  EXPECT_EQ(S_OK, range.GetElements(options, count, elements));
  std::vector<Element> out;
  for (std::uint32_t i = 0; i < count; ++i) {
    Element e;
    e.text = elements[i].text;
    if (elements[i].fields != nullptr) e.fields = elements[i].fields;
    auto* covered = dynamic_cast<CKardoResourceTextRange*>(elements[i].range);
    EXPECT_NE(nullptr, covered);
    if (covered != nullptr) {
      e.covered = PlainOf(*covered);
      e.start = covered->GetStartPosition();
      e.end = covered->GetEndPosition();
    }
    delete[] elements[i].text;
    delete[] elements[i].fields;
    delete elements[i].range;
    out.push_back(e);
  }
  delete[] elements;
  if (count == 0) {
    EXPECT_EQ(nullptr, elements);
  }
  return out;
}

class John3 : public ::testing::Test {
 protected:
  John3() : made({KjvCut("John", 3, "John")}) {}
  void SetUp() override {
    ASSERT_TRUE(made.referenceData);
    ASSERT_TRUE(made.opened);
    range = made.Range(resource);
    range->SetStart(0);
    range->SetEnd(-1);
    const unicode::ustring plain = range->GetPlainText(range->GetStart(), range->GetEnd());
    text.assign(plain.begin(), plain.end());
  }
  // Selects the first occurrence of `words` in the chapter's text. Units
  // and positions agree from the body on; the header's end writes no unit.
  void Select(const std::u16string& words) {
    const std::size_t at = text.find(words);
    ASSERT_NE(std::u16string::npos, at);
    const std::int32_t start = static_cast<std::int32_t>(at) + 1;
    range->SetStart(start);
    range->SetEnd(start + static_cast<std::int32_t>(words.size()));
    ASSERT_EQ(words, PlainOf(*range));
  }
  std::vector<Element> Elements(const unicode::ustring& options = unicode::ustring()) {
    return TakeElements(*range, options);
  }

  KjvChapterTitle made;
  FakeTextRangeResource resource;
  std::unique_ptr<CKardoResourceTextRange> range;
  std::u16string text;
};

TEST_F(John3, AWordInsideOneLinkedRunIsOneElementOverTheRun) {
  // "loved" of 3:16 is one run linked to Strong's G25.
  const std::size_t verse16 = text.find(u"For God so loved");
  ASSERT_NE(std::u16string::npos, verse16);
  Select(u"ove");
  range->SetStart(static_cast<std::int32_t>(verse16 + 12 + 1));
  range->SetEnd(static_cast<std::int32_t>(verse16 + 14 + 1));
  const std::vector<Element> found = Elements();
  ASSERT_EQ(1u, found.size());
  // The link text of the run, as the parser reads it.
  EXPECT_NE(std::u16string::npos, found[0].text.find(u"strongs+g.25")) << std::string(found[0].text.begin(), found[0].text.end());
  EXPECT_EQ(u"loved", found[0].covered);
  EXPECT_EQ(u"jesus", found[0].fields);
}

TEST_F(John3, ElementsOfAPhraseInTextOrder) {
  Select(u"God so loved the world");
  const std::vector<Element> found = Elements();
  std::vector<std::u16string> covered;
  for (const Element& e : found) covered.push_back(e.covered);
  ASSERT_GE(found.size(), 3u);
  EXPECT_EQ(u"God", found.front().covered);
  // G2889 is tagged on "the world" as one span.
  EXPECT_EQ(u"the world", found.back().covered);
  for (const Element& e : found) {
    EXPECT_NE(std::u16string::npos, e.text.find(u"strongs+g.")) << std::string(e.text.begin(), e.text.end());
  }
}

TEST_F(John3, FieldNamesInTitleOrder) {
  // The heading belongs to no field; the words of Christ to "jesus".
  range->SetStart(0);
  range->SetEnd(3);
  EXPECT_TRUE(range->GetFieldNames().empty());
  Select(u"For God so loved");
  const unicode::ustring names = range->GetFieldNames();
  EXPECT_EQ(u"jesus", std::u16string(names.begin(), names.end()));
}

TEST_F(John3, WithoutACurrentArticleTheFinderStops) {
  Select(u"loved");
  // An unset start loads no article: the walk never begins.
  KardoRes::CKardoResourceTextRange empty;
  empty.Init(&resource, &made.title());
  std::uint32_t count = 5;
  TextRangeElement* elements = reinterpret_cast<TextRangeElement*>(1);
  EXPECT_EQ(S_OK, empty.GetElements(u"", count, elements));
  EXPECT_EQ(0u, count);
  EXPECT_EQ(nullptr, elements);
}

// The first run a walk enters, with where the walk lay inside it.
class FirstRun final : public HvrUtil::CFromStartToEndFunctor {
 public:
  bool VisitRun(CRun* visited, std::int32_t, std::int32_t, std::int32_t) override {
    if (visited == nullptr || visited->GetPositionCount() == 0) return true;
    run = visited;
    return false;
  }
  CRun* run = nullptr;
};

// Marks some data types as hyperlinks while it lives.
class HyperlinkTypes final : public IWordLinkDataTypes {
 public:
  explicit HyperlinkTypes(std::u16string name) : name_(std::move(name)), old_(GetWordLinkDataTypes()) {
    RegisterWordLinkDataTypes(this);
  }
  ~HyperlinkTypes() override { RegisterWordLinkDataTypes(old_); }
  HyperlinkTypes(const HyperlinkTypes&) = delete;
  HyperlinkTypes& operator=(const HyperlinkTypes&) = delete;
  bool FindDataType(std::u16string_view name, WordLinkDataTypeInfo& info) override {
    if (name != name_) return false;
    info.isHyperlink = true;
    return true;
  }

 private:
  std::u16string name_;
  IWordLinkDataTypes* old_;
};

// Two copies of John 3, so that the second article starts well past 0 and
// a span counted from the title's start, the list or the run lands
// elsewhere than one counted from the article. The run of "loved" in the
// second article also points at a document-level code (a title anchor).
class SecondArticle : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kAnchor = 70;

  SecondArticle() : made({KjvCut("John", 3, "John"), KjvCut("John", 3, "John")}) {}
  void SetUp() override {
    ASSERT_TRUE(made.referenceData);
    ASSERT_TRUE(made.opened);
    range = made.Range(resource);
    ASSERT_NE(nullptr, range->GetArticleIndex());
    articleStart = static_cast<std::int32_t>(range->GetArticleIndex()->GetCumulativeCount(1, false));
    std::uint32_t article = 0;
    std::int32_t offset = -1;
    range->FindArticle(articleStart, article, offset);
    ASSERT_EQ(1u, article);
    ASSERT_EQ(0, offset);
    range->SetStart(articleStart);
    range->SetEnd(-1);
    const unicode::ustring plain = range->GetPlainText(range->GetStart(), range->GetEnd());
    text.assign(plain.begin(), plain.end());
    CRun* loved = RunOf(u"loved");
    ASSERT_NE(nullptr, loved);
    loved->SetLinkIds({kAnchor});
  }
  // The run that holds the start of `words` in the verse 3:16.
  CRun* RunOf(const std::u16string& words) {
    Select(words);
    FirstRun first;
    range->WalkRange(range->GetStart(), range->GetEnd(), first);
    return first.run;
  }
  // The article offset of the first `words` of the verse 3:16.
  std::int32_t OffsetOf(const std::u16string& words) {
    const std::size_t verse = text.find(u"For God so loved");
    const std::size_t at = verse == std::u16string::npos ? verse : text.find(words, verse);
    EXPECT_NE(std::u16string::npos, at);
    return static_cast<std::int32_t>(at) + 1;
  }
  void Select(const std::u16string& words) {
    const std::int32_t start = articleStart + OffsetOf(words);
    range->SetStart(start);
    range->SetEnd(start + static_cast<std::int32_t>(words.size()));
    ASSERT_EQ(words, PlainOf(*range));
  }
  void Anchor(const char* code, const std::u16string& words) {
    made.title().AddArticleAnchors(
        1, kAnchor,
        std::make_shared<const ArticleAnchors>(ArticleAnchors{
            {code, static_cast<std::uint32_t>(OffsetOf(words)), static_cast<std::uint32_t>(words.size())}}));
  }
  std::vector<Element> Elements(const unicode::ustring& options) { return TakeElements(*range, options); }

  KjvChapterTitle made;
  FakeTextRangeResource resource;
  std::unique_ptr<CKardoResourceTextRange> range;
  std::int32_t articleStart = 0;
  std::u16string text;
};

TEST_F(SecondArticle, ADocumentLevelCodeIsMeasuredFromItsArticle) {
  // The anchor names "the world", three words after the run that points
  // at it.
  Anchor(">[7225", u"the world");
  Select(u"God so loved the world");
  const std::vector<Element> found = Elements(u"");
  const Element* anchored = nullptr;
  for (const Element& f : found) {
    if (f.text == u"strongs+h.7225") anchored = &f;
  }
  ASSERT_NE(nullptr, anchored);
  EXPECT_EQ(articleStart + OffsetOf(u"the world"), anchored->start);
  EXPECT_EQ(anchored->start + 9, anchored->end);
  EXPECT_EQ(u"the world", anchored->covered);
}

TEST_F(SecondArticle, ARangeThatIsNoViewKeepsHyperlinksInTextOrder) {
  // The run's own link comes first in the text, then the anchor's Hebrew
  // number, a hyperlink type here: a view promotes it to the front unless
  // told "hyperlink-promote=no"; a range that is no view defaults to that.
  HyperlinkTypes hyperlinks(u"strongs+h");
  Anchor(">[7225", u"loved");
  const std::vector<std::u16string> textOrder{u"link", u"strongs+h"};
  const std::vector<std::u16string> promoted{u"strongs+h", u"link"};
  struct Case {
    bool view;
    const char16_t* options;
    const std::vector<std::u16string>& want;
  };
  const Case cases[] = {
      {false, u"", textOrder},
      {false, u"|hyperlink-promote=yes", promoted},
      {true, u"", promoted},
      {true, u"|hyperlink-promote=no", textOrder},
  };
  for (const Case& c : cases) {
    range->SetViewFlag(c.view);
    Select(u"loved");
    std::vector<std::u16string> types;
    for (const Element& f : Elements(c.options)) {
      types.push_back(f.text.substr(0, f.text.find(u'.')));
      EXPECT_EQ(u"loved", f.covered);
    }
    EXPECT_EQ(c.want, types) << "view " << c.view << " options \""
                             << std::string(c.options, c.options + std::u16string_view(c.options).size()) << '"';
  }
}

TEST_F(SecondArticle, ACodeSpanInsideOneRunIsMeasuredFromTheRun) {
  CRun* loved = RunOf(u"loved");
  ASSERT_NE(nullptr, loved);
  loved->SetLinkSpans({CRun::LinkSpan{">]25", 1, 3}});
  Select(u"loved");
  const Element* spanned = nullptr;
  const std::vector<Element> found = Elements(u"");
  for (const Element& f : found) {
    if (f.text == u"strongs+g.25") spanned = &f;
  }
  ASSERT_NE(nullptr, spanned);
  EXPECT_EQ(u"ove", spanned->covered);
  EXPECT_EQ(articleStart + OffsetOf(u"loved") + 1, spanned->start);
}

TEST_F(SecondArticle, TwoFieldsAreNamedInTitleOrder) {
  // "God" is in the words of Christ, "world" now in "title" only: text
  // order would name "jesus" first.
  CRun* world = RunOf(u"world");
  ASSERT_NE(nullptr, world);
  world->SetFields(0x1);
  Select(u"God so loved the world");
  const unicode::ustring names = range->GetFieldNames();
  EXPECT_EQ(u"title jesus", std::u16string(names.begin(), names.end()));
}

}  // namespace
}  // namespace text_range_elements_test
