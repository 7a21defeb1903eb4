// Fields and elements of a text range, over John 3 of the committed KJV
// cut: Strong's links on the words, the words of Christ as field "jesus".
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/resource_text_range.h"
#include "core/unicode/ustring.h"
#include "kjv_chapter_title.h"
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
};

std::u16string PlainOf(CKardoResourceTextRange& range) {
  const unicode::ustring plain = range.GetPlainText(range.GetStart(), range.GetEnd());
  std::u16string units(plain.begin(), plain.end());
  while (!units.empty() && units.back() == 0) units.pop_back();
  return units;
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
    std::uint32_t count = 99;
    TextRangeElement* elements = nullptr;
    EXPECT_EQ(S_OK, range->GetElements(options, count, elements));
    std::vector<Element> out;
    for (std::uint32_t i = 0; i < count; ++i) {
      Element e;
      e.text = elements[i].text;
      if (elements[i].fields != nullptr) e.fields = elements[i].fields;
      auto* covered = dynamic_cast<CKardoResourceTextRange*>(elements[i].range);
      EXPECT_NE(nullptr, covered);
      if (covered != nullptr) e.covered = PlainOf(*covered);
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

}  // namespace
}  // namespace text_range_elements_test
