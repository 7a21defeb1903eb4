#include "refs/passage/passage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "reference_data_fixture.h"

namespace {

using refs::CPassage;
using refs::CPsgElem;

// "book.chapter.verse" of every element in the map, each followed by its
// separator.
std::string describe(const CPassage& passage, const refs::CRefMap* map) {
  std::string text;
  for (int32_t i = 0; i < passage.GetCount(); ++i) {
    const CPsgElem& element = passage.ElementAt(i);
    int book = 0, chapter = 0, verse = 0;
    map->GetBookChapterVerse(element.GetNumber(), book, chapter, verse);
    text += std::to_string(book) + "." + std::to_string(chapter) + "." + std::to_string(verse);
    if (element.GetSeparator() != 0) text += element.GetSeparator();
  }
  return text;
}

class Passage : public refs::testing::ReferenceDataTest {};

TEST_F(Passage, ReadsListsAndRanges) {
  struct {
    const char* text;
    int maximum;
    int code;
    const char* elements;
    bool synodal = false;  // the elements are numbered in the Synodal map
  } cases[] = {
      {"John 3:16-18", 0, 0, "64.3.16-64.3.18"},
      {"John 3", 0, 0, "64.3.1-64.3.36"},
      {"Jude", 0, 0, "86.1.1-86.1.25"},
      {"John 3:16, 18; Acts 2", 0, 0, "64.3.16,64.3.18;65.2.1-65.2.47"},
      {"John 3:18, 16", 0, 0, "64.3.16,64.3.18"},
      {"John 3:16, 16", 0, 0, "64.3.16"},
      {"John 3:16-18, 17", 0, 0, "64.3.16-64.3.18"},
      // A smaller item after a range does not take the range's end.
      {"John 3:16-18; Gen 1:1; Acts 2", 0, 0, "1.1.1;64.3.16-64.3.18;65.2.1-65.2.47"},
      {"John 3:16, 14, 12", 0, 0, "64.3.12,64.3.14,64.3.16"},
      {"John 3:16-3:20-4:2", 0, 0, "64.3.16-64.4.2"},
      {"-Exodus", 0, 0, "1.1.1-2.40.38"},
      {"Gen-Exod", 0, 0, "1.1.1-2.40.38"},
      {"Genesis 1-3", 0, 0, "1.1.1-1.3.24"},
      {"Jude 5-7", 0, 0, "86.1.5-86.1.7"},
      {"John 3:16-99", 0, 3, "64.3.16-64.3.36"},
      {"John 3:16; Xyzzy 4; Acts 2", 0, 1, "64.3.16"},  // stops, keeping what came before
      {"John 3:16, Acts", 0, 2, "64.3.16"},
      {"John 3", 1, 0, "64.3.1"},  // room for one element: the chapter's first verse
      {"John 3:16, 18, 20", 2, 0, "64.3.16,64.3.18"},
      {"Xyzzy 3:16, John 3", 0, 1, ""},
      {"", 0, 0, ""},
      {"[bhs] John 3:16", 0, 0, "64.3.16"},
      {"  [Synodal] Psalm 9:38-39", 0, 0, "19.9.38-19.9.39", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CPassage passage;
    passage.SetMap("");
    EXPECT_EQ(passage.Parse(c.text, c.maximum, kjv(), *english()), c.code);
    EXPECT_EQ(describe(passage, c.synodal ? synodal() : kjv()), c.elements);
    EXPECT_EQ(passage.GetMap(), kjv());  // reading never changes the passage's map
  }
  CPassage passage;
  EXPECT_EQ(passage.Parse("John 3:16", 0, nullptr, *english()), refs::kRefFailed);
  EXPECT_EQ(passage.GetCount(), 0);
}

// Elements written as numbers with their separators: "10-20,5".
CPassage passageOf(const std::string& text) {
  CPassage passage;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    const char separator = end < text.size() ? text[end] : 0;
    passage.SetSize(passage.GetCount() + 1);
    passage.ElementAt(passage.GetCount() - 1) =
        CPsgElem(static_cast<refs::RefNumber>(std::stoi(text.substr(at, end - at))), separator);
    at = end + 1;
  }
  return passage;
}

std::string numbersOf(const CPassage& passage) {
  std::string text;
  for (int32_t i = 0; i < passage.GetCount(); ++i) {
    text += std::to_string(passage.ElementAt(i).GetNumber());
    if (passage.ElementAt(i).GetSeparator() != 0) text += passage.ElementAt(i).GetSeparator();
  }
  return text;
}

TEST(PassageNormalise, SortsAndMergesFirstOverlapOnly) {
  struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"15,10-20", "10-20"},              // a single inside a range
      {"10-20,15", "10-20"},
      {"15,12-18", "12-18"},              // a range replaces a single it covers
      {"15,15-18", "15-18"},
      {"15,5-8", "5-8,15"},
      {"10-20,5-8", "5-8,10-20"},         // a range before another
      {"10-20,5-15", "5-20"},             // overlapping its start
      {"10-20,5-20", "5-20"},             // the same end
      {"10-20,5-30", "5-30"},             // covering it
      {"10-20,15-25", "10-25"},           // overlapping its end
      {"10-20,12-18", "10-20"},
      {"10-20,20-30", "10-30"},           // starting at its end
      {"10-20,25-30", "10-20,25-30"},     // after it
      {"10-20,21-30", "10-20,21-30"},     // touching ranges stay apart
      {"10-20,10-30", "10-30"},           // equal starts keep the longer end
      {"10-30,10-20", "10-30"},
      {"20-10", "10-20"},                 // a reversed range
      {"30-40,20-10", "10-20,30-40"},
      {"7-7", "7"},
      {"10-20,30-40,15-35", "10-35,30-40"},  // only the first overlap merges
      {"5,3;5,4", "3;4,5"},
      {"9", "9"},
  };
  for (const auto& c : cases) {
    CPassage passage = passageOf(c.before);
    passage.Normalise();
    EXPECT_EQ(numbersOf(passage), c.after) << c.before;
  }
}

TEST(PassageWalk, HandsOutSinglesAndRangesInOrder) {
  CPassage passage = passageOf("3,5-9;12");
  refs::CRef start, end;
  int32_t position = -5;
  struct {
    int result;
    refs::RefNumber start, end;
    int32_t position;
  } steps[] = {{0, 3, 3, 1}, {0, 5, 9, 3}, {0, 12, 12, 4}, {-1, 12, 12, 4}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const int result = i == 0 ? refs::ParseFirstPassageElement(passage, position, start, end)
                              : refs::ParsePassageElement(passage, position, start, end);
    EXPECT_EQ(result, steps[i].result) << i;
    EXPECT_EQ(start.GetNumber(), steps[i].start) << i;
    EXPECT_EQ(end.GetNumber(), steps[i].end) << i;
    EXPECT_EQ(position, steps[i].position) << i;
  }
  // A range start without its end is an unexpected separator.
  CPassage broken = passageOf("4,6");
  broken.ElementAt(1).SetSeparator('-');
  position = 1;
  EXPECT_EQ(refs::ParsePassageElement(broken, position, start, end), -1);
  EXPECT_EQ(refs::ParseFirstPassageElement(CPassage(), position, start, end), -1);
}

TEST(PassageElement, Separators) {
  CPsgElem element;
  EXPECT_EQ(element.GetObjectType(), MFCObjectType::Ref);
  struct {
    char set;
    char read;
    bool listItem;
  } cases[] = {{',', ',', true}, {';', ';', true}, {'-', '-', false}, {'x', '-', false}, {0, 0, false}};
  for (const auto& c : cases) {
    element.SetSeparator(c.set);
    EXPECT_EQ(element.GetSeparator(), c.read) << c.set;
    EXPECT_EQ(element.IsListItem(), c.listItem) << c.set;
  }
}

}  // namespace
