/*
 * Builds index files in memory, opens them through an index manager and compares the meta index's
 * answers with what was written. MetaIndexOpened holds the chain from bytes through source and
 * index file to manager; fileWith and fileWithUnnamedTextIndex supply bytes for it. The tests go
 * from single records (look-ups, norms, field names) to files whose records name each other, where
 * an index must be made once and a change of flags or options must travel one step. Damaged
 * records and text indexes made under a generated name come last. Norms are given one by one but
 * stored as running totals.
 */
#include "searchindex/meta_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "hex_bytes.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/posting_list.h"
#include "searchindex/term.h"
#include "searchindex/word_index.h"
#include "support/captured_log.h"
#include "support/counting_source.h"
#include "support/ix_writer.h"
#include "support/meta_index_writer.h"
#include "support/posting_list_writer.h"
#include "support/word_index_writer.h"

namespace {

using SearchUtil::CIndex;
using SearchUtil::CIndexFile;
using SearchUtil::CIndexManager;
using SearchUtil::CMetaIndex;
using vestamar::test::Bytes;
using vestamar::test::IxWriter;
using vestamar::test::MetaIndexContent;

using vestamar::test::fromHex;

using vestamar::test::CountingSource;

// The member order matters: source points into bytes, file reads from source and the manager is
// attached to file. Each is therefore built after the one it uses and destroyed before it. The
// bytes have to live as long as the manager, since FindIndex goes back to the source to load an
// index.
struct MetaIndexOpened {
  explicit MetaIndexOpened(Bytes data) : bytes(std::move(data)), source(bytes.data(), bytes.size()), file(source) {
    manager.Attach(file);
    EXPECT_TRUE(manager.ReadHeader());
  }
  // Null both when no index has the name and when the one found is of another kind, because
  // dynamic_cast gives null in either case. Tests check the result before they use it.
  CMetaIndex* meta(const char* name = "text") { return dynamic_cast<CMetaIndex*>(manager.FindIndex(name)); }
  Bytes bytes;
  CountingSource source;
  CIndexFile file;
  CIndexManager manager;
};

// The default level-0 count of 3 equals the number of norms in the norm test; a version 1 file
// takes its norm count from there.
Bytes fileWith(const MetaIndexContent& content, std::uint16_t version = 3, std::uint32_t levelZero = 3) {
  return IxWriter(version).level(levelZero).subIndex("text", vestamar::test::metaIndexRecord(content)).build();
}

TEST(MetaIndex, GoldenRecordWithBothLookupsAndNorms) {
  // Checked by hand: header "MI" v1 flags 1 named "text"; field sets at 45,
  // languages at 35; languages ["en"]; field sets ["text", "a b"]; one field
  // "title" in index "ttl"; text index "words"; 3 norms as totals 1, 5, 14.
  const Bytes golden = fromHex(
      "4D 49 01 00 1B 00 00 00 01 00 00 00 00 00 00 00 00 74 65 78 74 00 00 00 00 00 00 "
      "2D 00 00 00 23 00 00 00 "
      "01 00 00 00 02 00 65 00 6E 00 "
      "02 00 00 00 04 00 74 00 65 00 78 00 74 00 03 00 61 00 20 00 62 00 "
      "01 00 05 00 74 00 69 00 74 00 6C 00 65 00 74 74 6C 00 00 00 00 00 00 00 "
      "77 6F 72 64 73 00 00 00 00 00 "
      "03 00 00 80 3F 00 00 A0 40 00 00 60 41");
  MetaIndexContent content;
  content.languages = std::vector<std::u16string>{u"en"};
  content.fieldSets = std::vector<std::u16string>{u"text", u"a b"};
  content.fields = {{u"title", "ttl"}};
  content.norms = std::vector<float>{1, 4, 9};
  // The other tests build their records with this same writer, so it is first held against bytes
  // checked by hand. A mistake that writer and reader share would otherwise cancel out and pass.
  EXPECT_EQ(vestamar::test::metaIndexRecord(content), golden);

  // The reader is given the golden bytes, not the writer's output, so it is checked against the
  // format on its own.
  MetaIndexOpened o(IxWriter(3).level(3).subIndex("text", golden).build());
  CMetaIndex* meta = o.meta();
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->GetSignature(), CIndexManager::kMetaIndex);
  EXPECT_STREQ(meta->GetTextIndexName(), "words");
  EXPECT_EQ(meta->FindLanguage(u"en"), 0);
  EXPECT_EQ(meta->FindLanguage(u"de"), -1);
  EXPECT_EQ(meta->FindFieldSet(u"a b"), 1);
  EXPECT_EQ(meta->GetFieldSetText(0), u"text");
  EXPECT_EQ(meta->GetFieldSetText(2), u"") << "a number from a hit past the table";
  EXPECT_EQ(meta->GetLanguageText(7), u"");
  ASSERT_EQ(meta->Fields().size(), 1u);
  EXPECT_STREQ(meta->Fields().at(u"title").data(), "ttl");
  EXPECT_TRUE(meta->NormsAreTotals());
  EXPECT_EQ(meta->NormCount(), 3u);
  EXPECT_EQ(meta->GetTextIndex(), nullptr) << "no index named words in the file";
  // Null has two different causes here: title is in the field table but the file has no index ttl,
  // while unknown is not in the table at all.
  EXPECT_EQ(meta->GetFieldIndex(u"title"), nullptr);
  EXPECT_EQ(meta->GetFieldIndex(u"unknown"), nullptr);
}

TEST(MetaIndex, FindingItTwiceMakesOneObjectWithOneRead) {
  MetaIndexContent content;
  content.fields = {{u"title", "ttl"}};
  MetaIndexOpened o(fileWith(content));
  // Reading the header has already cost some reads, so the count is taken here and only its growth
  // is put down to loading the index.
  const int before = o.source.reads;
  CIndex* first = o.manager.FindIndex("text");
  ASSERT_NE(first, nullptr);
  const int afterFirst = o.source.reads;
  EXPECT_GT(afterFirst, before);
  EXPECT_EQ(o.manager.FindIndex("text"), first);
  EXPECT_EQ(o.source.reads, afterFirst) << "the second look-up reads nothing";
}

// A norm is the square root of a difference of running totals: for 1 to 2 it is the root of 14 - 1
// = 13, and for 1 to 1 the root of 5 - 1 = 4. When the span starts at 0 nothing is subtracted. A
// span that ends past the last norm, starts past it or runs backwards gives 0.
TEST(MetaIndex, Norms) {
  MetaIndexContent content;
  content.norms = std::vector<float>{1, 4, 9};  // totals 1, 5, 14
  struct Case {
    std::uint32_t first, last;
    float norm;
  } const cases[] = {
      {1, 1, 2.0f}, {1, 2, std::sqrt(13.0f)}, {0, 0, 1.0f}, {0, 2, std::sqrt(14.0f)},
      {0, 3, 0.0f}, {3, 3, 0.0f}, {2, 1, 0.0f}, {0xFFFFFFFF, 0, 0.0f},
  };
  for (const bool version1 : {false, true}) {
    SCOPED_TRACE(version1 ? "version 1: the count is the header's level-0 count" : "version 3");
    // In version 1 the record carries no count, so the reader has to take the 3 from the file
    // header. The same cases must then give the same norms in both versions.
    content.storeNormCount = !version1;
    MetaIndexOpened o(fileWith(content, version1 ? 1 : 3, 3));
    CMetaIndex* meta = o.meta();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->NormCount(), 3u);
    for (const auto& c : cases) EXPECT_FLOAT_EQ(meta->GetNorm(c.first, c.last), c.norm) << c.first << "-" << c.last;
  }
  // Without norms even the first entry, which is valid above, answers 0.
  MetaIndexContent none;
  MetaIndexOpened o(fileWith(none));
  EXPECT_FALSE(o.meta()->NormsAreTotals());
  EXPECT_EQ(o.meta()->GetNorm(0, 0), 0.0f);
}

TEST(MetaIndex, LanguagesAreReadFirstWhereverTheyLie) {
  MetaIndexContent content;
  content.languages = std::vector<std::u16string>{u"en", u"de", u"grc"};
  content.fieldSets = std::vector<std::u16string>{u"body"};
  content.languagesLast = true;  // stored after the norms, the field table after the field sets
  content.fields = {{u"body", "bd"}};
  content.norms = std::vector<float>{2};
  MetaIndexOpened o(fileWith(content));
  CMetaIndex* meta = o.meta();
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->FindLanguage(u"grc"), 2);
  // The field table follows the field sets, not the languages. A reader that went on from where
  // the languages end would be past the norms by now, and these two checks and the norm below
  // would fail.
  EXPECT_EQ(meta->FindFieldSet(u"body"), 0);
  EXPECT_EQ(meta->Fields().count(u"body"), 1u);
  EXPECT_FLOAT_EQ(meta->GetNorm(0, 0), std::sqrt(2.0f));

  std::vector<std::u16string> seen;
  // The callback captures nothing and gets the list through the user pointer. It returns true each
  // time, and all the languages arrive in stored order.
  meta->EnumerateLanguages(
      [](std::uint32_t, const unicode::ustring& text, void* user) {
        static_cast<std::vector<std::u16string>*>(user)->emplace_back(text.c_str(), text.size());
        return true;
      },
      &seen);
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"en", u"de", u"grc"}));
}

TEST(MetaIndex, FieldTableWithoutLookupsAndRepeatedNames) {
  MetaIndexContent content;
  // The name title is stored twice with different indexes. The first entry has to win, and the
  // repeat must not make the name appear twice among the matches below.
  content.fields = {{u"title", "first"}, {u"header", "h"}, {u"title", "second"}, {u"heading", "hd"}};
  MetaIndexOpened o(fileWith(content));
  CMetaIndex* meta = o.meta();
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->Fields().at(u"title").data(), "first");
  EXPECT_EQ(meta->FindLanguage(u"en"), -1);

  // The pattern head.x finds header and heading although neither contains an x, so the letters
  // before the first pattern sign decide; headi is plain text and leaves only heading. A null
  // pattern matches every name. The names come back sorted, not in stored order.
  struct Case {
    const char16_t* pattern;
    std::vector<unicode::ustring> names;
  } const cases[] = {
      {u"head.x", {u"header", u"heading"}},
      {u"ti+tle", {u"title"}},
      {u"headi", {u"heading"}},
      {u"zz", {}},
      {nullptr, {u"header", u"heading", u"title"}},
  };
  for (const auto& c : cases) {
    // The old entry shows that the list is replaced, not added to, even by a pattern such as zz
    // that matches nothing.
    std::vector<unicode::ustring> names = {u"left over"};
    meta->MatchFieldNames(c.pattern, names);
    EXPECT_EQ(names, c.names);
  }
}

TEST(MetaIndex, FlagsAndOptionsReachTheIndexesOfTextAndFields) {
  // The text and field indexes are meta records too here: any kind the
  // manager makes will do.
  MetaIndexContent text;
  // The field lost names an index the file does not have, so the changes of flags and options
  // below must also get past a field without an index.
  text.fields = {{u"title", "ttl"}, {u"lost", "nowhere"}};
  MetaIndexContent wordsRecord;
  wordsRecord.textIndex = "";
  wordsRecord.header.name = "words";
  MetaIndexContent ttl = wordsRecord;
  ttl.header.name = "ttl";
  const Bytes file = IxWriter(3)
                         .level(1)
                         .subIndex("text", vestamar::test::metaIndexRecord(text))
                         .subIndex("words", vestamar::test::metaIndexRecord(wordsRecord))
                         .subIndex("ttl", vestamar::test::metaIndexRecord(ttl))
                         .build();
  MetaIndexOpened o(file);
  CMetaIndex* meta = o.meta();
  ASSERT_NE(meta, nullptr);
  CIndex* words = meta->GetTextIndex();
  CIndex* title = meta->GetFieldIndex(u"title");
  ASSERT_NE(words, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(meta->GetFieldIndex(u"lost"), nullptr);
  EXPECT_EQ(meta->GetTextIndex(), words);

  // Both indexes were fetched above, so the change has to show on the very objects the manager
  // handed out, not on new ones.
  EXPECT_EQ(meta->SetFlags(0x30, 0x30), 0x30u);
  EXPECT_EQ(words->GetFlags() & 0x30, 0x30u);
  EXPECT_EQ(title->GetFlags() & 0x30, 0x30u);
  meta->SetOptions(0x5A);
  EXPECT_EQ(meta->GetOptions(), 0x5A);
  EXPECT_EQ(words->GetOptions(), 0x5A);
  EXPECT_EQ(title->GetOptions(), 0x5A);
}

// Three loops are set up: text names itself, a and b name each other, and field f of both leads to
// a. If every index passed a change on to the next, a single SetFlags would go round without end.
// Each call here must return with the change made on the index itself and its direct neighbour.
TEST(MetaIndex, MetaIndexesNamedByEachOtherTakeAChangeWithoutPassingItOn) {
  MetaIndexContent self;
  self.header.name = "text";
  self.textIndex = "text";
  MetaIndexContent first;
  first.header.name = "a";
  first.textIndex = "b";
  first.fields = {{u"f", "a"}};
  MetaIndexContent second = first;
  second.header.name = "b";
  second.textIndex = "a";
  MetaIndexOpened o(IxWriter(3)
                        .level(1)
                        .subIndex("text", vestamar::test::metaIndexRecord(self))
                        .subIndex("a", vestamar::test::metaIndexRecord(first))
                        .subIndex("b", vestamar::test::metaIndexRecord(second))
                        .build());
  CMetaIndex* text = o.meta();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetTextIndex(), text);
  EXPECT_EQ(text->SetFlags(0x40, 0x40) & 0x40, 0x40u);
  CMetaIndex* a = o.meta("a");
  ASSERT_NE(a, nullptr);
  // The test has not asked for b yet when the change is made, and b must still show it when
  // fetched afterwards.
  a->SetOptions(0x33);
  a->SetFlags(0x80, 0x80);
  CIndex* b = a->GetTextIndex();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetOptions(), 0x33);
  EXPECT_EQ(b->GetFlags() & 0x80, 0x80u);
}

TEST(MetaIndex, AChainOfRecordsNamedOtherThanTheirEntriesIsMadeOnce) {
  // Each record calls itself "x" but sits under entry "m<i>" and names
  // "m<i+1>" as its text index: every index is still made once, and a
  // change of flags goes one step only.
  IxWriter writer(3);
  writer.level(1);
  constexpr int kLinks = 300;
  for (int i = 0; i < kLinks; ++i) {
    MetaIndexContent link;
    // Were the made indexes kept by the name in their header, all 300 would share x and m0 could
    // not be told from m1. Only the entry name tells them apart.
    link.header.name = "x";
    // The remainder closes the chain to a ring: m299 names m0.
    link.textIndex = "m" + std::to_string((i + 1) % kLinks);
    writer.subIndex("m" + std::to_string(i), vestamar::test::metaIndexRecord(link));
  }
  MetaIndexOpened o(writer.build());
  CMetaIndex* first = o.meta("m0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(o.meta("m0"), first);
  const int reads = o.source.reads;
  EXPECT_EQ(o.meta("m0"), first);
  EXPECT_EQ(o.source.reads, reads);
  first->SetFlags(0x20, 0x20);
  CIndex* second = first->GetTextIndex();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetFlags() & 0x20, 0x20u);
  EXPECT_EQ(first->GetTextIndex(), second);
  EXPECT_EQ(o.meta("m2")->GetFlags() & 0x20, 0u) << "not passed on further";
}

TEST(MetaIndex, HostileRecordsFailCleanly) {
  {
    SCOPED_TRACE("a norm count of 2^31");
    MetaIndexContent content;
    content.norms = std::vector<float>{1, 2};
    // 2^31 floats take 2^33 bytes, which is 0 when worked out in 32 bits. The size must be
    // compared with what is left of the file without that wrap, or the count would seem to fit.
    content.normCount = 0x80000000u;
    MetaIndexOpened o(fileWith(content));
    EXPECT_THROW(o.meta(), io::OverrunError);
    EXPECT_THROW(o.meta(), io::OverrunError) << "nothing half-read was kept";
  }
  {
    SCOPED_TRACE("a record cut inside its field table: the fields before stay");
    MetaIndexContent content;
    content.fields = {{u"a", "ia"}, {u"b", "ib"}};
    Bytes record = vestamar::test::metaIndexRecord(content);
    // The record ends with the 10-byte text index name, and before it comes the 10-byte index name
    // of field b. Taking 14 bytes off leaves 6 of b's 10, so a is complete and b runs into the
    // end.
    record.resize(record.size() - 10 - 4);  // the text index name and the end of field b lost
    // This file has no entries. The cut record is placed behind it and loaded straight into a
    // CMetaIndex, because FindIndex would throw and leave no object whose fields could be looked
    // at.
    MetaIndexOpened o(IxWriter(3).level(1).build());
    // The record is added to a copy: the source in o points into o.bytes, and growing that vector
    // could move its storage.
    const Bytes whole = [&] {
      Bytes b = o.bytes;
      b.insert(b.end(), record.begin(), record.end());
      return b;
    }();
    input::MemFile<util::op::Noop> source(whole.data(), whole.size());
    CIndexFile file(source);
    file.SeekTo(o.bytes.size());
    CMetaIndex meta(&o.manager);
    EXPECT_THROW(meta.Load(file), io::OverrunError);
    EXPECT_EQ(meta.Fields().count(u"a"), 1u);
    EXPECT_EQ(meta.Fields().count(u"b"), 0u);
  }
}

// The generated name of a meta index "text" with the counter at i.
std::string generatedName(int i) {
  // Three digits with leading zeros: 205 gives 205 / 100 = 2, 20 % 10 = 0 and 205 % 10 = 5, so
  // textex205. The first digit has no remainder taken, so i must stay below 1000.
  const char digits[] = {static_cast<char>('0' + i / 100), static_cast<char>('0' + i / 10 % 10),
                         static_cast<char>('0' + i % 10), '\0'};
  return std::string("textex") + digits;
}

// A meta index that names no text index, followed in the file by a word
// index record that no directory entry names (or, without one, by the
// records of the taken names); `taken` more entries hold the first
// generated names.
Bytes fileWithUnnamedTextIndex(int taken, bool wordIndexFollows = true) {
  MetaIndexContent meta;
  meta.textIndex = "";
  vestamar::test::WordIndexContent words;
  words.header.name = "spare";
  vestamar::test::PostingListShape shape;
  words.words.push_back({u"grace", vestamar::test::writePostingList({{7, {{3, 5}}}}, shape)});
  // Both records go into the file as one block under the entry text. The word index thus lies
  // right behind the meta record, but the directory has no name for it.
  Bytes metaThenWords = vestamar::test::metaIndexRecord(meta);
  const Bytes wordRecord = vestamar::test::wordIndexRecord(words);
  if (wordIndexFollows) metaThenWords.insert(metaThenWords.end(), wordRecord.begin(), wordRecord.end());

  IxWriter writer(3);
  writer.level(10).subIndex("text", metaThenWords);
  // A name counts as taken through its directory entry, so one record whose header says held
  // serves for all of them.
  MetaIndexContent placeholder;
  placeholder.textIndex = "";
  placeholder.header.name = "held";
  for (int i = 0; i < taken; ++i) writer.subIndex(generatedName(i), vestamar::test::metaIndexRecord(placeholder));
  return writer.build();
}

TEST(MetaIndex, WithoutAStoredNameItMakesItsTextIndexUnderTheFirstFreeName) {
  struct Case {
    int taken;
    const char* expected;
  };
  // With two names taken, textex000 and textex001 are passed over and the counter stops at 2.
  for (const Case& c : {Case{0, "textex000"}, Case{2, "textex002"}}) {
    SCOPED_TRACE(c.expected);
    MetaIndexOpened o(fileWithUnnamedTextIndex(c.taken));
    CMetaIndex* meta = o.meta();
    ASSERT_NE(meta, nullptr);
    // The name is still empty at this point. It is the request for the text index that picks a
    // name and stores it, so these checks depend on their order.
    EXPECT_STREQ(meta->GetTextIndexName(), "");
    CIndex* text = meta->GetTextIndex();
    ASSERT_NE(text, nullptr);
    auto* words = dynamic_cast<SearchUtil::CWordIndex*>(text);
    ASSERT_NE(words, nullptr);
    EXPECT_STREQ(words->GetName(), c.expected);
    EXPECT_STREQ(meta->GetTextIndexName(), c.expected);
    EXPECT_EQ(words->GetBaseIndex(), meta);
    EXPECT_EQ(words->GetIndexManager(), &o.manager);
    // Loaded from the word index record right after the meta record.
    auto found = words->GetDictionary().Find(SearchUtil::CTerm(u"grace"));
    ASSERT_FALSE(found.IsEnd());
    EXPECT_EQ(words->GetPostings(found.GetValue()).CurrentDocument(), 7u);
    // The manager does not keep it; the meta index hands out the same one.
    EXPECT_EQ(o.manager.FindIndex(c.expected), nullptr);
    EXPECT_EQ(meta->GetTextIndex(), text);
    meta->SetFlags(0x20, 0x20);
    EXPECT_EQ(text->GetFlags() & 0x20, 0x20u);
  }
}

TEST(MetaIndex, AGeneratedTextIndexWithoutAWordRecordAfterTheMetaRecordIsEmpty) {
  // What follows is another meta record (the taken name's), or the end.
  for (const int taken : {1, 0}) {
    SCOPED_TRACE(taken);
    MetaIndexOpened o(fileWithUnnamedTextIndex(taken, false));
    CMetaIndex* meta = o.meta();
    ASSERT_NE(meta, nullptr);
    auto* words = dynamic_cast<SearchUtil::CWordIndex*>(meta->GetTextIndex());
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->GetName(), generatedName(taken));
    EXPECT_TRUE(words->GetDictionary().Begin().IsEnd());
    EXPECT_EQ(words->GetOffset(), CIndex::kNotLoaded);
  }
}

TEST(MetaIndex, WhenEveryGeneratedNameIsTakenThereIsNoTextIndexAndALogLine) {
  MetaIndexOpened o(fileWithUnnamedTextIndex(CMetaIndex::kNameCounterLimit));
  CMetaIndex* meta = o.meta();
  ASSERT_NE(meta, nullptr);
  // The capture starts after the meta index is loaded, so the text holds what the request for the
  // text index logs and nothing from opening the file.
  vestamar::test::CapturedLog log(kLogWarning, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(meta->GetTextIndex(), nullptr);
  EXPECT_NE(log.text().find("no free name for its text index"), std::string::npos) << log.text();
  EXPECT_STREQ(meta->GetTextIndexName(), "");
  // The counter stays spent: a second request ends at once.
  EXPECT_EQ(meta->GetTextIndex(), nullptr);
  // Having no text index to pass the flags to does not keep the meta index from taking them
  // itself.
  EXPECT_EQ(meta->SetFlags(0x20, 0x20) & 0x20, 0x20u);
}

}  // namespace
