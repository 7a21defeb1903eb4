// Reading one piece of Bible reference input: the reading patterns beside the
// engine's regular expressions, the book lookup beside a comparison with
// every name, and the reading itself in every language.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bible_test_support.h"
#include "core/icu/collation.h"
#include "core/regex/cregexp.h"
#include "datatypes/bible/book_name_lookup.h"
#include "datatypes/bible/read_one_reference.h"
#include "datatypes/bible/reading_patterns.h"

namespace {

using bible_test::RecordFor;
using bible_test::Utf8;
using DataTypeBibleImpl::ReadingMatch;
using DataTypeBibleImpl::ReadingPatterns;
using DataTypeBibleImpl::ReadOneReference;
using DataTypeBibleImpl::ReferenceParseContext;

// A match as the engine's ranges: whole match to the end, then the groups.
MatchRanges AsRanges(const std::optional<ReadingMatch>& match, std::size_t pieceLength) {
  // No match becomes an empty list, which must equal what the engine returns for a piece its
  // pattern does not match.
  if (!match) return {};
  // A match holds no end of its own: it is taken to run to the end of the piece, so the whole
  // length is the piece length less the start. For "John 3:16" (9 units) the chapter group is {5,
  // 1} and the verse group {7, 2}.
  MatchRanges ranges = {{match->start, static_cast<int32_t>(pieceLength) - match->start},
                        {match->chapterStart, match->chapterLength}};
  // Without a verse the list has two entries, not a third empty one, since the comparison also
  // counts the groups. Single-number matches pass through here too.
  if (match->hasVerse) ranges.push_back({match->verseStart, match->verseLength});
  return ranges;
}

// The patterns of one record, read both ways.
class BothReadings {
 public:
  // The engine's chapter-and-verse expression is built from the text the record's own patterns_
  // gives, so both readings use the same separators.
  explicit BothReadings(const refs::BookNameRecord& record)
      : patterns_(record),
        chapterAndVerse_(patterns_.ChapterAndVersePattern().c_str()),
        single_(std::u16string(ReadingPatterns::kSingleNumberPattern).c_str()) {}

  // The engine gets a null-terminated pointer while the patterns get the sized string, so a piece
  // must hold no null unit or the two would read different texts.
  void ExpectSame(const std::u16string& piece) {
    SCOPED_TRACE(Utf8(piece));
    EXPECT_EQ(AsRanges(patterns_.MatchChapterAndVerse(piece), piece.size()), chapterAndVerse_.Match(piece.c_str()));
    EXPECT_EQ(AsRanges(ReadingPatterns::MatchSingleNumber(piece), piece.size()), single_.Match(piece.c_str()));
  }

 private:
  // Must stay declared before chapterAndVerse_: members are initialized in declaration order, and
  // that one is built from this one.
  ReadingPatterns patterns_;
  CRegExp chapterAndVerse_;
  CRegExp single_;
};

TEST(ReadingPatterns, AnswerAsTheRegularExpressions) {
  const std::u16string pieces[] = {
      u"John 3:16",   u"John 3",   u"John",     u"3:16",        u"John 3:16a",  u"1 Cor 13",   u"John 3,16",
      u"John 3 16",   u"John 3:",  u"Jude 1:",  u"  18  ",      u"Gen , 3.16",  u"Gen,,3.16",  u"a 1 2 3",
      u"12:34:56",    u"1|2",      u"1 M; Gn 3:16", u"3; 4",    u"",            u" ",          u":16",
      u"Gen 1:1-3",   u"x , , 1.2", u"9", u"Ps 119:105 ", u"1 2",
  };
  // The pattern depends on the record, so the same pieces run under several: "Gen , 3.16" is there
  // for French, which writes "Jean,3.16", and "John 3,16" for German, which writes "Joh 3,16".
  for (const char16_t* tag : {u"en", u"de", u"es", u"fr"}) {
    BothReadings readings(RecordFor(tag));
    for (const std::u16string& piece : pieces) readings.ExpectSame(piece);
  }
  // Random pieces over the units that matter.
  std::mt19937 random(56);
  // Digits, space, separators and a few other units only, so that short random pieces often come
  // close to a reference. The fixed seed repeats the same pieces on every run.
  const std::u16string alphabet = u"0123456789 :,.;|aJ-";
  for (const char16_t* tag : {u"en", u"fr"}) {
    BothReadings readings(RecordFor(tag));
    // The generator is not reseeded between records, so the second record gets other pieces than
    // the first.
    for (int i = 0; i < 3000; ++i) {
      std::u16string piece;
      // Lengths run from 0 to 11, so the empty piece is covered as well.
      const std::size_t length = random() % 12;
      for (std::size_t k = 0; k < length; ++k) piece += alphabet[random() % alphabet.size()];
      readings.ExpectSame(piece);
    }
  }
}

TEST(ReadingPatterns, ALongPieceOfSpacesAndDigitsEndsQuickly) {
  std::u16string piece;
  // Every third unit is a space, starting with the first: " 77 77 ... 77 ". The last index, 99999,
  // is divisible by 3, so the piece ends in a space too.
  for (int i = 0; piece.size() < 100000; ++i) piece += i % 3 == 0 ? u" " : u"7";
  ReferenceParseContext context;
  const auto read = ReadOneReference(u"bible", RecordFor(u"en"), piece, context);
  EXPECT_EQ(read.score, 0);
  EXPECT_EQ(read.text.size(), piece.size() - 2);  // trimmed at both ends
  // The piece ends "77 77 ": chapter 77, verse 77.
  const ReadingPatterns patterns(RecordFor(u"en"));
  const auto match = patterns.MatchChapterAndVerse(piece);
  ASSERT_TRUE(match.has_value());
  // The offsets count from the start of the untrimmed piece: 99994 for the chapter and 99997 for
  // the verse, with the final space at 99999.
  EXPECT_EQ(match->chapterStart, static_cast<int32_t>(piece.size()) - 6);
  EXPECT_EQ(match->verseStart, static_cast<int32_t>(piece.size()) - 3);
}

// The passes as written: every name in book order compared with the
// collator, the exact pass first.
int32_t FindBookByComparison(const refs::BookNameRecord& record, std::u16string_view text,
                             const icu::Collator* collator) {
  // Without this, the second pass would cut each name to nothing, find it equal to the empty text
  // and return the first book that has a name.
  if (text.empty()) return 0;
  // Pass 0 compares whole names, pass 1 their beginnings. Finishing pass 0 over all books first
  // lets an exact name of a later book win: French "Jd" gives Jude, 86, before Judith's "Jdt", 41,
  // can be tried as a beginning.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t book = 0; book < record.alternateNames.size(); ++book) {
      // The order of names within a book cannot change the answer, as only the book number is
      // returned.
      std::vector<std::u16string_view> names;
      for (const auto& name : record.bookNames[book]) names.push_back(name.view());
      for (const auto& name : record.alternateNames[book]) names.push_back(name.view());
      for (std::u16string_view name : names) {
        // Cutting such a name to the text's length would leave it whole, and pass 0 has already
        // compared it whole.
        if (pass == 1 && name.size() <= text.size()) continue;
        // The cut counts UTF-16 units: for "jo", "Joshua" is compared as "Jo".
        const std::u16string_view compared = pass == 0 ? name : name.substr(0, text.size());
        if (CompareWithCollator(text.data(), static_cast<int32_t>(text.size()), compared.data(),
                                static_cast<int32_t>(compared.size()), collator) == 0)
          return static_cast<int32_t>(book + 1);
      }
    }
  }
  // Books count from 1, which leaves 0 free to mean that none was found.
  return 0;
}

TEST(BookNameLookup, FindsWhatTheComparisonWithEveryNameFinds) {
  const icu::Collator* collator = DataTypeBibleImpl::BookNameCollator();
  ASSERT_NE(collator, nullptr);
  for (const char16_t* tag : {u"en", u"de", u"cs", u"zh", u"fr"}) {
    const refs::BookNameRecord& record = RecordFor(tag);
    SCOPED_TRACE(Utf8(tag));
    // Each text is tried in all five records, so many belong to another language. No expected book
    // is written down: the index and the plain comparison only have to agree, also on 0.
    std::vector<std::u16string> texts = {u"jo", u"j", u"jn", u"ps", u"psalm", u"GEN", u"genèse", u"genese",
                                         u"xyz", u"1", u"1 ", u"mt", u"römer", u"romer", u"約", u"1 m; gn"};
    // A step of 7 takes books 1, 8, 15 and so on, which keeps the slow comparison affordable.
    for (std::size_t book = 0; book < record.bookNames.size(); book += 7) {
      for (const auto& name : record.bookNames[book]) {
        std::u16string text(name.view());
        texts.push_back(text);
        // Half the name, rounded up, tries the second pass: 7 units give the first 4, and a name
        // of one unit stays whole instead of becoming empty.
        texts.push_back(text.substr(0, (text.size() + 1) / 2));
        // One unit longer than the name: a name that merely begins the text must not count as
        // found.
        texts.push_back(text + u"x");
      }
    }
    const DataTypeBibleImpl::BookNameIndex index(record, collator);
    for (const std::u16string& text : texts) {
      EXPECT_EQ(index.FindBook(text), FindBookByComparison(record, text, collator)) << Utf8(text);
    }
  }
}

// The C locale's default collation (en_US_POSIX) orders case first; the
// lookup still ignores it.
TEST(BookNameLookup, IgnoresCaseUnderThePosixCollation) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> posix(icu::Collator::createInstance(icu::Locale("en_US_POSIX"), status));
  ASSERT_TRUE(U_SUCCESS(status));
  // Secondary strength keeps accents and drops the usual third-level case difference. These rules
  // put capitals and small letters apart at the first level, so strength alone does not make "RÖM"
  // equal "Röm"; the index has to.
  posix->setStrength(icu::Collator::SECONDARY);
  const DataTypeBibleImpl::BookNameIndex index(RecordFor(u"de"), posix.get());
  // "RÖ" is a beginning of "Römer", so case must be ignored for beginnings as well as for whole
  // names.
  for (const char16_t* text : {u"Röm", u"röm", u"RÖM", u"RÖ"}) EXPECT_EQ(index.FindBook(text), 66) << Utf8(text);
  EXPECT_EQ(index.FindBook(u"rom"), 0);  // accents count
}

TEST(BookNameLookup, WithoutACollatorNoNameMatches) {
  // An index may be built on a null collator; even the full name "genesis" then gives 0.
  const DataTypeBibleImpl::BookNameIndex index(RecordFor(u"en"), nullptr);
  for (const char16_t* text : {u"genesis", u"ge", u"g", u"xyz"}) EXPECT_EQ(index.FindBook(text), 0) << Utf8(text);
}

TEST(ReadOneReference, ReadsThePiecesOfAnAttempt) {
  struct Step {
    // With score 0 this is the piece itself, trimmed, not a reference.
    const char16_t* piece;
    const char16_t* reference;
    int32_t score;
  };
  // Steps run in order on one context, so a later piece may lean on an earlier one: "18" is a
  // verse after "John 3:16" but a chapter after "John 3".
  struct Attempt {
    std::vector<Step> steps;
  };
  // Jude has one chapter, so a lone number is its verse: "Jude 5" gives 86.1.5. Numbers are copied
  // as written, so "03:016" keeps its zeros.
  const Attempt attempts[] = {
      {{{u"John 3:16", u"bible.64.3.16", 100}}},
      {{{u"John 3", u"bible.64.3", 100}}},
      {{{u"John", u"bible.64", 100}}},
      {{{u"Jude 5", u"bible.86.1.5", 100}}},
      {{{u"Jude 1:5", u"bible.86.1.5", 100}}},
      {{{u"3:16", u"bible", 100}}},
      {{{u"jn 3:16", u"bible.64.3.16", 100}}},
      {{{u"JOHN 3:16", u"bible.64.3.16", 100}}},
      {{{u"Gen. 1:1", u"bible.1.1.1", 100}}},
      {{{u"1 Cor 13", u"bible.67.13", 100}}},
      {{{u"John 3,16", u"bible.64.3.16", 100}}},
      {{{u"John 3 16", u"bible.64.3.16", 100}}},
      {{{u"John 3:", u"bible.64.3", 100}}},
      {{{u"Jude 1:", u"bible.86.1.1", 100}}},
      {{{u"John 3:16", u"bible.64.3.16", 100}, {u"18", u"bible.64.3.18", 100}}},
      {{{u"John 3", u"bible.64.3", 100}, {u"18", u"bible.64.18", 100}}},
      {{{u"John 3:16a", u"John 3:16a", 0}}},
      {{{u"Jo 3:16", u"bible.6.3.16", 100}}},
      {{{u"Ps 119:105", u"bible.19.119.105", 100}}},
      {{{u"Psalms 23", u"bible.19.23", 100}}},
      {{{u"John 03:016", u"bible.64.03.016", 100}}},
      {{{u" \tJohn 3:16\r\n", u"bible.64.3.16", 100}}},
      // A piece without a name never reads as the first book.
      {{{u". 3:16", u". 3:16", 0}}},
      // A book not found keeps the book number and chapter for later pieces.
      {{{u"Rom 5:8", u"bible.66.5.8", 100}, {u"Xyz 1:1", u"Xyz 1:1", 0}, {u"9", u"bible.66.5.9", 100}}},
      {{{u"Gen 1:1", u"bible.1.1.1", 100}, {u"Exod 2", u"bible.2.2", 100}, {u"3", u"bible.2.1.3", 100}}},
  };
  for (const Attempt& attempt : attempts) {
    // A new context for each attempt keeps one attempt's book and chapter out of the next.
    ReferenceParseContext context;
    for (const Step& step : attempt.steps) {
      SCOPED_TRACE(Utf8(step.piece));
      const auto read = ReadOneReference(u"bible", RecordFor(u"en"), step.piece, context);
      EXPECT_EQ(read.text, step.reference);
      EXPECT_EQ(read.score, step.score);
    }
  }
  ReferenceParseContext context;
  ReadOneReference(u"bible", RecordFor(u"en"), u"3:16", context);
  EXPECT_TRUE(context.bookName.empty());
  // The name is kept in the context as written, with its trailing space, even though no book has
  // it.
  ReadOneReference(u"bible+KJV", RecordFor(u"en"), u"Xyz 3", context);
  EXPECT_EQ(context.bookName, u"Xyz ");
  // The data type name goes unchanged to the front of the reference, and the failed "Xyz" before
  // it does not affect a piece that names its own book.
  EXPECT_EQ(ReadOneReference(u"bible+KJV", RecordFor(u"en"), u"Acts 2", context).text, u"bible+KJV.65.2");
}

// Whether one of the book's names equals the text under the collator.
bool BookHasName(const refs::BookNameRecord& record, int32_t book, std::u16string_view text,
                 const icu::Collator* collator) {
  // The book must be at least 1, since 0 would wrap round to a huge index.
  const auto index = static_cast<std::size_t>(book - 1);
  std::vector<std::u16string_view> names;
  for (const auto& name : record.bookNames[index]) names.push_back(name.view());
  for (const auto& name : record.alternateNames[index]) names.push_back(name.view());
  for (std::u16string_view name : names) {
    // Only whole names count here; a beginning is not enough to excuse reading another book.
    if (CompareWithCollator(text.data(), static_cast<int32_t>(text.size()), name.data(),
                            static_cast<int32_t>(name.size()), collator) == 0)
      return true;
  }
  return false;
}

// Each display name, with chapter and verse in the record's own separators,
// reads its own book or an earlier one with a name the collator finds equal.
TEST(ReadOneReference, ReadsEveryDisplayNameInEveryRecord) {
  const icu::Collator* collator = DataTypeBibleImpl::BookNameCollator();
  for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
    SCOPED_TRACE(Utf8(record.languageTag.view()));
    for (std::size_t book = 0; book < record.bookNames.size(); ++book) {
      for (const auto& name : record.bookNames[book]) {
        // Chapter 3 verse 16 is used for every book, even those of one chapter, so the reading
        // must pass both numbers on without checking that they exist.
        const std::u16string piece = std::u16string(name.view()) + std::u16string(record.bookChapterSeparator.view()) +
                                     u"3" + std::u16string(record.chapterVerseSeparator.view()) + u"16";
        // Made anew for each name, so a book remembered from the previous name cannot hide a
        // failed lookup.
        ReferenceParseContext context;
        const auto read = ReadOneReference(u"bible", record, piece, context);
        ASSERT_EQ(read.score, 100) << Utf8(piece);
        const std::string text = Utf8(read.text);
        // Checked before the number is taken out, because std::stoi throws on text that does not
        // start with one.
        ASSERT_TRUE(text.starts_with("bible.") && text.ends_with(".3.16")) << text;
        // Skips the six characters of "bible." and stops at the next point: "bible.64.3.16" gives
        // 64.
        const int32_t found = std::stoi(text.substr(6));
        if (found == static_cast<int32_t>(book + 1)) continue;
        // The exact pass goes in book order, so a name shared by two books can only go to the
        // earlier one; a later book here means the order was broken.
        EXPECT_LT(found, static_cast<int32_t>(book + 1)) << Utf8(piece);
        EXPECT_TRUE(BookHasName(record, found, name.view(), collator)) << Utf8(piece) << " read as book " << found;
      }
    }
  }
  // These reads can share one context because each piece names its own book, chapter and verse.
  ReferenceParseContext context;
  EXPECT_EQ(ReadOneReference(u"bible", RecordFor(u"zh"), u"約翰福音3:16", context).text, u"bible.64.3.16");
  EXPECT_EQ(ReadOneReference(u"bible", RecordFor(u"de"), u"Joh 3,16", context).text, u"bible.64.3.16");
  EXPECT_EQ(ReadOneReference(u"bible", RecordFor(u"de"), u"Röm 5,8", context).text, u"bible.66.5.8");
  EXPECT_EQ(ReadOneReference(u"bible", RecordFor(u"fr"), u"Jean,3.16", context).text, u"bible.64.3.16");
  // The name itself holds a number and a semicolon: only the last two numbers are chapter and
  // verse, and the piece is not split at the semicolon.
  EXPECT_EQ(ReadOneReference(u"bible", RecordFor(u"cs"), u"1 M; Gn 3:16", context).text, u"bible.1.3.16");
  EXPECT_EQ(ReadOneReference(u"bible", RecordFor(u"ru"), u"ин 3:16", context).text, u"bible.64.3.16");
}

}  // namespace
