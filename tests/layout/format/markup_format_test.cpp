/*
 * Checks the list that gives each distinct combination of markup one index, and the union by which
 * combinations grow. Entry 0 is the empty format, adding an equal format returns the index it
 * already has, and merging adds the union of an entry and a new format. Equality and order go by
 * field values. Apart from one look at the process's registry, each test works on a list of its
 * own, so the expected indices start from a known state.
 */
#include "layout/format/markup_format.h"

#include <gtest/gtest.h>

namespace {

MarkupFormat WithBorder(std::int32_t style, std::uint32_t sides) {
  MarkupFormat format;
  format.borders.insert({style, sides, 0, 0, 1, 100});
  return format;
}

MarkupAnnotation Note(std::u16string name, std::uint32_t number = 0) {
  MarkupAnnotation note;
  note.name = std::move(name);
  note.number = number;
  return note;
}

TEST(MarkupFormatListTest, EntryZeroIsTheEmptyFormat) {
  CMarkupFormatList list;
  ASSERT_EQ(1, list.GetCount());
  ASSERT_NE(nullptr, list.Get(0));
  EXPECT_TRUE(list.Get(0)->IsEmpty());
  EXPECT_EQ(0, list.Add(MarkupFormat{}));
  EXPECT_EQ(1, list.GetCount());
  // The process's registry starts the same way.
  ASSERT_NE(nullptr, GetMarkupFormatList().Get(0));
  EXPECT_TRUE(GetMarkupFormatList().Get(0)->IsEmpty());
}

TEST(MarkupFormatListTest, NewCombinationsTakeTheNextIndexOnce) {
  CMarkupFormatList list;
  const MarkupFormat left = WithBorder(1, 1);
  const MarkupFormat right = WithBorder(1, 4);
  MarkupFormat annotated;
  annotated.annotations.insert(Note(u"gloss"));
  EXPECT_EQ(1, list.Add(left));
  EXPECT_EQ(2, list.Add(right));
  EXPECT_EQ(3, list.Add(annotated));
  EXPECT_EQ(1, list.Add(WithBorder(1, 1)));
  EXPECT_EQ(1, list.Find(left));
  // Find only looks: the count of 4 below is entry 0 and the three formats added above.
  EXPECT_EQ(-1, list.Find(WithBorder(2, 1)));
  EXPECT_EQ(4, list.GetCount());
  struct Case {
    int index;
    bool found;
  };
  for (const Case c : {Case{-1, false}, Case{0, true}, Case{3, true}, Case{4, false}, Case{1000, false}}) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(c.found, list.Get(c.index) != nullptr);
  }
}

TEST(MarkupFormatListTest, MergeUnitesWithTheRunsEntry) {
  CMarkupFormatList list;
  const MarkupFormat left = WithBorder(1, 1);
  const MarkupFormat right = WithBorder(1, 4);
  const int leftIndex = list.Add(left);
  // Without an entry at the index the format is added alone.
  for (const int index : {-1, -7, 2, 99}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(list.Add(right), list.Merge(index, right));
  }
  EXPECT_EQ(list.Add(right), list.Merge(0, right));  // entry 0 is empty
  const int both = list.Merge(leftIndex, right);
  // Entries 0 to 2 are the empty format, left and right, so the union of the two borders takes 3.
  EXPECT_EQ(3, both);
  const MarkupFormat* united = list.Get(both);
  ASSERT_NE(nullptr, united);
  EXPECT_EQ(2u, united->borders.size());
  // Nothing new: the same entry.
  EXPECT_EQ(both, list.Merge(both, left));
  EXPECT_EQ(leftIndex, list.Merge(leftIndex, left));
  EXPECT_EQ(4, list.GetCount());
}

TEST(MarkupFormatListTest, UnionKeepsEachElementOnceInOrder) {
  MarkupFormat a;
  a.annotations.insert(Note(u"gloss", 1));
  a.second.insert({-1, 2, 3});
  a.borders.insert({5, 1, 0, 0, 1, 100});
  MarkupFormat b;
  b.annotations.insert(Note(u"gloss", 2));  // same key, other number: both kept
  b.annotations.insert(Note(u"gloss", 1));
  b.second.insert({-2, 2, 3});
  b.borders.insert({5, 1, 0, 0, 1, 100});
  a.Union(b);
  ASSERT_EQ(2u, a.annotations.size());
  // Notes with the same name are ordered by number, so the one with 1 comes first although both
  // sets held a "gloss".
  EXPECT_EQ(1u, a.annotations.begin()->number);
  ASSERT_EQ(2u, a.second.size());
  EXPECT_EQ(-2, a.second.begin()->value1);  // the first value is signed
  EXPECT_EQ(1u, a.borders.size());
  // Unsigned fields: 0xFFFFFFFF sorts after 1.
  MarkupFormat c;
  c.borders.insert({0, 0xFFFFFFFF, 0, 0, 0, 0});
  c.borders.insert({0, 1, 0, 0, 0, 0});
  EXPECT_EQ(1u, c.borders.begin()->sides);
}

TEST(MarkupFormatListTest, AnnotationsWithEqualTextsAreOneMarkup) {
  // The texts of two annotations count by value: equal markup made from
  // different strings shares one index.
  CMarkupFormatList list;
  MarkupFormat first;
  MarkupAnnotation note = Note(u"footnote");
  // Joined at run time, so that the two equal texts come from separately made strings.
  note.text = std::u16string(u"see ") + u"below";
  first.annotations.insert(note);
  MarkupFormat second;
  MarkupAnnotation same = Note(u"footnote");
  same.text = u"see below";
  second.annotations.insert(same);
  EXPECT_EQ(list.Add(first), list.Add(second));
  EXPECT_TRUE(first.Equals(second));
  // One differing value is enough to make the markup unequal, even with the same name and text.
  same.values[3] = 0;
  MarkupFormat third;
  third.annotations.insert(same);
  EXPECT_FALSE(first.Equals(third));
}

}  // namespace
