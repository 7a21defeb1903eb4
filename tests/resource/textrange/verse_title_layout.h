// The verse title of the reference-unit tests: John 3:14 to 4:3 of the
// navigation fixture (each verse ten positions) over six articles, the
// first an introduction before the Bible references:
//
//   article 0  "Preface.."                                  linear   0-10
//   article 1  3:14 3:15 3:16 3:17                                  10-50
//   article 2  3:18 3:19, then a paragraph without a verse          50-80
//   article 3  4:1 4:2                                              80-100
//   article 4  no verse                                            100-110
//   article 5  4:3, then a paragraph without a verse               110-130
#pragma once

#include "resource/navigation/navigator_fixture.h"
#include "unit_title_fixture.h"

namespace text_range_testing {

inline UnitTitleLayout VerseTitle() {
  UnitTitleLayout layout;
  layout.articles = {{{}, {u"Preface.."}},
                   {{}, {u"John 3:14", u"John 3:15", u"John 3:16", u"John 3:17"}},
                   {{}, {u"John 3:18", u"John 3:19", u"Commentar"}},
                   {{}, {u"John 4:01", u"John 4:02"}},
                   {{}, {u"No verses"}},
                   {{}, {u"John 4:03", u"Afterword"}}};
  layout.options = indexes::ITitleBook::kBibleReferenceIndexes;
  layout.refMapName = "Default";
  layout.moreLists = [](vestamar::test::BookIndexSpec& book) {
    const vestamar::test::BookIndexSpec verses = resource::testing::NavigationBook("Default");
    book.refToArticles = verses.refToArticles;
    book.articleToRefs = verses.articleToRefs;
    book.scriptures = verses.scriptures;
    book.refBookMap = resource::testing::JohnBookMap("Default", static_cast<std::int32_t>(verses.refToArticles->size()));
  };
  return layout;
}

}  // namespace text_range_testing
