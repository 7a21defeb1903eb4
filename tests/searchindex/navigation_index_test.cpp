#include "searchindex/navigation_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "searchindex/index_file.h"
#include "support/data_type_manager_double.h"
#include "support/datatype_index_writer.h"
#include "support/ix_writer.h"

namespace {

using SearchUtil::CArticleOffsetRange;
using SearchUtil::CNavigationIndex;
using vestamar::test::Bytes;
using vestamar::test::CompareDottedReferences;
using vestamar::test::DataTypeDoubleSettings;
using vestamar::test::DataTypeManagerDouble;
using vestamar::test::NavigationDataType;
using vestamar::test::NavigationIndexContent;
using vestamar::test::NavigationReference;
using vestamar::test::NavigationSpan;

struct Stored {
  std::u16string key;  // relative
  CArticleOffsetRange range;
};

// A data type's two trees over (reference, span) pairs, sorted and ranked
// under the double's compare and the range order.
NavigationDataType DataTypeOf(const std::u16string& name, std::vector<Stored> stored) {
  const auto whole = [&](const Stored& s) { return name + u"." + s.key; };
  std::sort(stored.begin(), stored.end(), [&](const Stored& a, const Stored& b) {
    const std::uint32_t f = CompareDottedReferences(whole(a).c_str(), whole(b).c_str());
    return (f & dtCompareStartsBefore) || ((f & dtCompareStartsEqual) && (f & dtCompareEndsBefore));
  });
  NavigationDataType type;
  type.name = name;
  for (const Stored& s : stored) {
    NavigationReference reference;
    reference.key = s.key;
    reference.range = {s.range.StartArticle(), s.range.StartOffset(), s.range.EndArticle(), s.range.EndOffset()};
    for (const Stored& other : stored)
      if (CompareDottedReferences(whole(s).c_str(), whole(other).c_str()) & dtCompareEndsAfter) ++reference.end;
    type.references.push_back(std::move(reference));
  }
  std::sort(stored.begin(), stored.end(), [](const Stored& a, const Stored& b) { return a.range < b.range; });
  for (const Stored& s : stored) {
    NavigationSpan span;
    span.range[0] = s.range.StartArticle();
    span.range[1] = s.range.StartOffset();
    span.range[2] = s.range.EndArticle();
    span.range[3] = s.range.EndOffset();
    span.references = {s.key};
    type.spans.push_back(std::move(span));
  }
  return type;
}

// Verses 1.1.1-3 at 0-10, 10-20, 20-30 of article 1; chapter 1.2 (no verses)
// at 30-60; verse 2.1.1 in article 2.
std::vector<Stored> BibleStored() {
  return {{u"1.1.1", {1, 0, 1, 10}}, {u"1.1.2", {1, 10, 1, 20}}, {u"1.1.3", {1, 20, 1, 30}},
          {u"1.2", {1, 30, 1, 60}},  {u"2.1.1", {2, 0, 2, 15}}};
}

struct Opened {
  Opened(const NavigationIndexContent& content, DataTypeDoubleSettings settings = {}) : dtm(settings) {
    bytes = vestamar::test::IxWriter(3).level(10).subIndex("navindex", vestamar::test::navigationIndexRecord(content)).build();
    source = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    file = std::make_unique<SearchUtil::CIndexFile>(*source);
    manager.Attach(*file);
    manager.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dtm));
    EXPECT_TRUE(manager.ReadHeader());
  }
  CNavigationIndex* index() { return dynamic_cast<CNavigationIndex*>(manager.FindIndex("navindex")); }

  DataTypeManagerDouble dtm;
  Bytes bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> source;
  std::unique_ptr<SearchUtil::CIndexFile> file;
  SearchUtil::CIndexManager manager;
};

NavigationIndexContent BibleIndex() {
  NavigationIndexContent content;
  content.dataTypes = {DataTypeOf(u"bible", BibleStored()), DataTypeOf(u"strongs+g", {{u"5", {1, 2, 1, 3}}})};
  return content;
}

DataTypeDoubleSettings SubtypeCompare() {
  DataTypeDoubleSettings settings;
  settings.subtypeCompare = true;
  return settings;
}

TEST(NavigationIndex, ResolvesStoredNamesAndSubtypes) {
  struct Case {
    bool subtypes;
    std::u16string name, resolved;
  } cases[] = {
      {true, u"bible", u"bible"},          {false, u"bible", u"bible"},
      {true, u"bible+kjv", u"bible"},      {false, u"bible+kjv", u""},
      {true, u"strongs+h", u"strongs+g"},  // second pass: stored names cut at "+"
      {true, u"strongs", u"strongs+g"},    {true, u"morph", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    Opened opened(BibleIndex(), c.subtypes ? SubtypeCompare() : DataTypeDoubleSettings{});
    CNavigationIndex* index = opened.index();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(std::u16string(index->ResolveDataType(c.name.c_str()).view()), c.resolved);
    EXPECT_EQ(std::u16string(index->ResolveDataType(c.name.c_str()).view()), c.resolved) << "asked again";
    EXPECT_EQ(index->HasDataType(c.name.c_str()), !c.resolved.empty());
  }
  Opened opened(BibleIndex());
  std::vector<unicode::ustring> names{u"old"};
  opened.index()->GetDataTypes(names);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], unicode::ustring(u"bible"));
  EXPECT_EQ(names[1], unicode::ustring(u"strongs+g"));
}

TEST(NavigationIndex, ReferencesAndRangesOfASpan) {
  Opened opened(BibleIndex(), SubtypeCompare());
  CNavigationIndex* index = opened.index();
  ASSERT_NE(index, nullptr);
  std::vector<std::u16string> references{u"old"};
  for (const std::u16string type : {u"bible", u"bible+kjv"}) {
    index->GetReferencesInRange(type.c_str(), {1, 5, 1, 25}, references);
    EXPECT_EQ(references, (std::vector<std::u16string>{u"bible.1.1.1", u"bible.1.1.2", u"bible.1.1.3"}));
  }

  std::vector<CNavigationIndex::RangePosition> found;
  index->FindRangesIntersecting(u"bible", {1, 0, 1, 100}, found, 2);
  EXPECT_EQ(found.size(), 2u);
  index->FindRangesIntersecting(u"bible", {1, 0, 1, 100}, found, CNavigationIndex::kNoLimit);
  EXPECT_EQ(found.size(), 4u);
  index->FindRangesStartingAt(u"bible", {1, 10, 1, 11}, found, CNavigationIndex::kNoLimit);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetKey(), CArticleOffsetRange(1, 10, 1, 20));
  index->FindRangesEndingAt(u"bible", {1, 50, 1, 60}, found, CNavigationIndex::kNoLimit);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetKey(), CArticleOffsetRange(1, 30, 1, 60));

  const auto [first, last] = index->GetRangeExtent(u"bible");
  ASSERT_FALSE(first.IsEnd());
  ASSERT_FALSE(last.IsEnd());
  EXPECT_EQ(first.GetKey(), CArticleOffsetRange(1, 0, 1, 10));
  EXPECT_EQ(last.GetKey(), CArticleOffsetRange(2, 0, 2, 15));

  const auto [floor, ceiling] = index->FindRangeBracket(u"bible", {1, 15, 1, 16});
  ASSERT_FALSE(floor.IsEnd());
  ASSERT_FALSE(ceiling.IsEnd());
  EXPECT_EQ(floor.GetKey(), CArticleOffsetRange(1, 10, 1, 20));
  EXPECT_EQ(ceiling.GetKey(), CArticleOffsetRange(1, 20, 1, 30));
  EXPECT_TRUE(index->GetRangeTreeEnd(u"bible").IsEnd());
}

TEST(NavigationIndex, WhereAReferenceLies) {
  Opened opened(BibleIndex(), SubtypeCompare());
  CNavigationIndex* index = opened.index();
  ASSERT_NE(index, nullptr);
  struct Case {
    std::u16string reference;
    bool found;
    CArticleOffsetRange range;
  } cases[] = {
      {u"bible.1.1", true, {1, 0, 1, 30}},     // a chapter of stored verses: first start to last end
      {u"bible.1.1.2", true, {1, 10, 1, 20}},  // a stored verse
      {u"bible.1.2.5", true, {1, 30, 1, 60}},  // found only by intersection with its chapter
      {u"bible.1", true, {1, 0, 1, 60}},
      {u"bible.1.1.1-1.1.2", true, {1, 0, 1, 20}},
      {u"bible+kjv.1.1.3", true, {1, 20, 1, 30}},  // an alias: the whole reference behind unit 1
      {u"bible.3.1", false, {}},
      {u"morph.1.1", false, {}},  // neither stored nor resolvable
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reference.begin(), c.reference.end()));
    CArticleOffsetRange range(9, 9, 9, 9);
    EXPECT_EQ(index->GetReferenceRange(c.reference, range), c.found);
    EXPECT_EQ(range, c.range);
  }

  std::vector<CNavigationIndex::ReferencePosition> found;
  index->FindReference(u"bible.1.1.2", found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetKey().View(), u"1.1.2");
  index->FindReferencesIntersecting(u"bible.1", found, 2);
  EXPECT_EQ(found.size(), 2u);
  index->FindReferencesIntersecting(u"bible.1", found, CNavigationIndex::kNoLimit);
  EXPECT_EQ(found.size(), 4u);
  const auto [floor, ceiling] = index->FindReferenceBracket(u"bible.1.1.2");
  ASSERT_FALSE(floor.IsEnd());
  EXPECT_EQ(floor, ceiling);
  EXPECT_TRUE(index->GetReferenceTreeEnd(u"bible.1").IsEnd());

  // A type neither stored nor resolvable answers empty everywhere.
  index->FindReference(u"morph.1", found);
  EXPECT_TRUE(found.empty());
  std::vector<std::u16string> references{u"old"};
  index->GetReferencesInRange(u"morph", {1, 0, 9, 0}, references);
  EXPECT_TRUE(references.empty());
  const auto [none, nothing] = index->GetRangeExtent(u"morph");
  EXPECT_TRUE(none.IsEnd());
  EXPECT_TRUE(nothing.IsEnd());
}

TEST(NavigationIndex, HostileRecordsFailCleanly) {
  struct Case {
    const char* what;
    std::function<void(NavigationIndexContent&)> spoil;
  } cases[] = {
      {"data type count past the file", [](NavigationIndexContent& c) { c.dataTypeCount = 0xFFFF; }},
      {"table past the file", [](NavigationIndexContent& c) { c.tableOffset = 0x7FFFFFF0; }},
      {"reference tree past the file", [](NavigationIndexContent& c) { c.dataTypes[0].referenceTreeOffset = 0xFFFFFFF0; }},
      {"range tree past the file", [](NavigationIndexContent& c) { c.dataTypes[0].rangeTreeOffset = 0xFFFFFFF0; }},
      {"range tree in the header", [](NavigationIndexContent& c) { c.dataTypes[0].rangeTreeOffset = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavigationIndexContent content = BibleIndex();
    c.spoil(content);
    Opened opened(content, SubtypeCompare());
    try {
      CNavigationIndex* index = opened.index();
      if (index == nullptr) continue;
      std::vector<std::u16string> references;
      try {
        index->GetReferencesInRange(u"bible", {1, 0, 9, 0}, references);
      } catch (const io::Exception&) {
      }
      CArticleOffsetRange range;
      try {
        index->GetReferenceRange(u"bible.1.1", range);
      } catch (const io::Exception&) {
      }
      // A tree that failed once answers empty afterwards.
      EXPECT_NO_THROW(index->GetReferenceRange(u"bible.1.1", range));
      EXPECT_NO_THROW(index->GetReferencesInRange(u"bible", {1, 0, 9, 0}, references));
    } catch (const io::Exception&) {
      // the record itself was refused
    }
  }
}

}  // namespace
