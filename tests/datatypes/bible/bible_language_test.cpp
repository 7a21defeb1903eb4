// The parse-render component's shell, the choice of a language record and
// the separator sets derived from it.
#include "datatypes/bible/bible_language.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bible_test_support.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/datatypes.h"

namespace {

using DataTypeBibleImpl::ChooseBookNameRecord;
using DataTypeBibleImpl::SeparatorSetsFor;

TEST(BibleParseRender, IsMadeByItsProgIdAndAnswersItsInterfaces) {
  std::unique_ptr<IUnknown> object(
      CreateObjectByName(GetClassRegistry(), CLSID_DataTypeBibleImpl_QelDataTypeBibleParseRender));
  ASSERT_NE(object, nullptr);
  for (InterfaceId iid : {IID_IUnknown, IID_IQelDataTypeParseRender}) {
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(iid, &out), S_OK) << iid;
    EXPECT_NE(out, nullptr) << iid;
  }
  // Any non-null start value will do: the refusal below has to overwrite it with null.
  void* out = &out;
  // The refusal is compared with the number itself, so a change to the value callers receive shows
  // here.
  EXPECT_EQ(object->QueryInterface(IID_IQelDataTypeCompare, &out), static_cast<HRESULT>(0x80000004u));
  EXPECT_EQ(out, nullptr);
}

TEST(BibleLanguage, ChoosesARecordForALanguageList) {
  struct Case {
    const char16_t* list;
    const char* tag;
  };
  // The list is split at blanks and the first language with a record wins: "xx en" skips the
  // unknown "xx". A region is dropped ("zh-TW" reads as "zh"), case is ignored, and a double blank
  // does no harm. When nothing matches, or the list is null, the English record answers. Tags are
  // matched as the records spell them, so "in" finds its record while "id" falls back to "en".
  const Case cases[] = {
      {u"en-US", "en"}, {u"de en", "de"}, {u"xx en", "en"},  {u"zh-TW", "zh"}, {u"fr-CA en", "fr"},
      {u"EN", "en"},    {u"id", "en"},    {u"nb", "en"},     {u"", "en"},      {nullptr, "en"},
      {u"in", "in"},    {u"no", "no"},    {u"xx  cs", "cs"}, {u"pt-BR", "pt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bible_test::Utf8(ChooseBookNameRecord(c.list).languageTag.view()), c.tag)
        << (c.list ? bible_test::Utf8(c.list) : "(null)");
  }
}

TEST(BibleLanguage, SeparatorSetsFollowTheRecordsSeparators) {
  struct Sets {
    std::u16string chapterVerseClass, listSeparators, trailingSeparatorClass;
  };
  // By the (book-chapter, chapter-verse) separators; the list separator is ";" in every record.
  const auto expected = [](std::u16string_view bookChapter, std::u16string_view chapterVerse) -> Sets {
    // A record that writes a comma inside a reference, such as "3,16", cannot also split lists at
    // commas, so only ";" is left for lists. In the other records a comma separates entries as
    // well.
    if (bookChapter == u"," || chapterVerse == u",") return {u"\\:\\,\\.\\ \\|", u";", u"\\;"};
    return {u"\\:\\,\\.\\ \\|", u",;", u"\\,\\;"};
  };
  int checked = 0;
  for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
    SCOPED_TRACE(bible_test::Utf8(record.languageTag.view()));
    const auto sets = SeparatorSetsFor(record);
    const Sets want = expected(record.bookChapterSeparator.view(), record.chapterVerseSeparator.view());
    EXPECT_EQ(sets.chapterVerseClass, want.chapterVerseClass);
    EXPECT_EQ(sets.listSeparators, want.listSeparators);
    EXPECT_EQ(sets.trailingSeparatorClass, want.trailingSeparatorClass);
    ++checked;
  }
  // Fixes the number of records, so the loop cannot pass by running over an empty or shortened
  // table.
  EXPECT_EQ(checked, 22);

  // The four separator triples, by a record of each.
  struct Triple {
    const char16_t* tag;
    const char16_t* separators;
    const char16_t* listSeparators;
    const char16_t* trailing;
  };
  // The second column joins the three separators in the order book-chapter, chapter-verse, list: "
  // :;" stands for a blank, a colon and a semicolon.
  const Triple triples[] = {{u"en", u" :;", u",;", u"\\,\\;"},
                            {u"de", u" ,;", u";", u"\\;"},
                            {u"es", u" .;", u",;", u"\\,\\;"},
                            {u"fr", u",.;", u";", u"\\;"}};
  for (const Triple& triple : triples) {
    const refs::BookNameRecord& record = bible_test::RecordFor(triple.tag);
    // Checks the record itself first, so that a failure in the sets below points to their
    // derivation and not to changed data.
    EXPECT_EQ(std::u16string(record.bookChapterSeparator.view()) + std::u16string(record.chapterVerseSeparator.view()) +
                  std::u16string(record.listSeparator.view()),
              triple.separators);
    const auto sets = SeparatorSetsFor(record);
    EXPECT_EQ(sets.chapterVerseClass, u"\\:\\,\\.\\ \\|");
    EXPECT_EQ(sets.listSeparators, triple.listSeparators);
    EXPECT_EQ(sets.trailingSeparatorClass, triple.trailing);
  }

  // A separator outside the start sets is added: a record writing "/"
  // between chapter and verse and "|" between references.
  refs::BookNameRecord odd = bible_test::RecordFor(u"en");
  odd.chapterVerseSeparator = u"/";
  odd.listSeparator = u"|";
  const auto sets = SeparatorSetsFor(odd);
  // The record's list separator stays out of this class. With "|" separating the list, "|" is gone
  // and ";", which the usual records lack here, is allowed; "/" is added at the end.
  EXPECT_EQ(sets.chapterVerseClass, u"\\:\\;\\,\\.\\ \\/");
  // The usual ",;" is kept and the record's own separator is appended.
  EXPECT_EQ(sets.listSeparators, u",;|");
  EXPECT_EQ(sets.trailingSeparatorClass, u"\\,\\;\\|");
  // ClassMembers takes the escaping backslashes away and leaves the plain characters in their
  // order.
  EXPECT_EQ(DataTypeBibleImpl::ClassMembers(sets.chapterVerseClass), u":;,. /");
}

}  // namespace
