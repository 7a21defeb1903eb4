/*
 * Checks a posting list reader against lists written by a test writer, lists laid out by hand, and
 * lists that must be refused. Most tests follow one path: documents are made, written under a
 * shape that picks fields, deltas and constants, placed in a memory file between filler bytes,
 * opened under an index whose header has been read, and walked to the end beside the source
 * documents. Lists built in memory by appending take the same walk. The reader moves forward
 * document by document, while the hits of the current document can be read by number in any order.
 */
#include "searchindex/posting_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "searchindex/format_error.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "hex_bytes.h"
#include "support/bit_writer.h"
#include "support/byte_writer.h"
#include "support/ix_writer.h"
#include "support/posting_list_writer.h"

namespace {

using SearchUtil::CIndex;
using SearchUtil::CIndexFile;
using SearchUtil::CIndexManager;
using SearchUtil::CPostingList;
using vestamar::test::Bytes;
using vestamar::test::PostingDocument;
using vestamar::test::PostingHit;
using vestamar::test::PostingListShape;
using PostingSource = input::MemFile<util::op::Noop>;

using vestamar::test::fromHex;

// An index whose manager has read a header of the given version and level
// count, the context every posting list is read in.
struct IndexContext {
  IndexContext(std::uint16_t version, std::size_t levels) {
    vestamar::test::IxWriter writer(version);
    // Gives each level a number of its own, so three levels get 10, 11 and 12.
    for (std::size_t i = 0; i < levels; ++i) writer.level(static_cast<std::uint32_t>(10 + i));
    header = writer.build();
    source = std::make_unique<PostingSource>(header.data(), header.size());
    file = std::make_unique<CIndexFile>(*source);
    // The file has to be attached before ReadHeader, which has nothing to read from until then.
    manager.Attach(*file);
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and gtest
    // does not allow that in a constructor.
    EXPECT_TRUE(manager.ReadHeader());
    index = std::make_unique<CIndex>(&manager, nullptr);
  }
  // The order of these members matters. Each is built from the ones above it, and destruction runs
  // in reverse, so the index goes before the manager, and the header bytes go last.
  Bytes header;
  std::unique_ptr<PostingSource> source;
  std::unique_ptr<CIndexFile> file;
  CIndexManager manager;
  std::unique_ptr<CIndex> index;
};

// A list behind a few filler bytes and followed by a few more, so that the
// list's own bounds are what stop a read.
struct ListFile {
  static constexpr std::size_t kLead = 3;
  // Sized once (see TreeFile): three filler bytes, the list, three more.
  explicit ListFile(const Bytes& list) : bytes(kLead + list.size() + 3, 0xFF) {
    // The front filler is 0xEE and the back filler stays 0xFF, so a read that strays off either
    // end of the list meets set bits instead of harmless zeros. A two-byte list makes an
    // eight-byte file with the list at offsets 3 and 4.
    std::fill_n(bytes.begin(), kLead, 0xEE);
    std::copy(list.begin(), list.end(), bytes.begin() + kLead);
    source = std::make_unique<PostingSource>(bytes.data(), bytes.size());
    file = std::make_unique<CIndexFile>(*source);
    // A list is read from wherever the file stands, so the constructor leaves it on the first byte
    // of the list.
    file->SeekTo(kLead);
  }
  Bytes bytes;
  std::unique_ptr<PostingSource> source;
  std::unique_ptr<CIndexFile> file;
};

PostingHit readHit(CPostingList& list, std::uint32_t i) {
  // A fresh hit for every call, so a value left from an earlier read can't pass for one that was
  // read now.
  PostingHit hit;
  list.ReadHit(i, &hit.position, &hit.length, &hit.language, &hit.field, &hit.nameId, &hit.subPosition,
               &hit.subLength);
  return hit;
}

// Compares all seven values, including those a list may lack, so expected hits must go through
// asRead first.
bool sameHit(const PostingHit& a, const PostingHit& b) {
  return a.position == b.position && a.length == b.length && a.language == b.language && a.field == b.field &&
         a.nameId == b.nameId && a.subPosition == b.subPosition && a.subLength == b.subLength;
}

// What a reader gives for a written hit: absent fields read as 0.
PostingHit asRead(PostingHit hit, const PostingListShape& shape) {
  // The pointers stand in the order of shape.fields: length, language, field, name id,
  // sub-position, sub-length. Position is left out because every record has it. The hit is a copy,
  // so the caller's documents keep their full values.
  std::uint32_t* fields[] = {&hit.length, &hit.language, &hit.field, &hit.nameId, &hit.subPosition, &hit.subLength};
  for (int f = 0; f < 6; ++f)
    if (!shape.fields[f]) *fields[f] = 0;
  return hit;
}

// Walks the list from its current document to the end and leaves it there. The caller must have
// the reader standing on the document numbered by the index "from", because the function does no
// skipping itself. A failed ASSERT here ends only this helper, and the calling test goes on.
void expectList(CPostingList& list, const std::vector<PostingDocument>& documents, const PostingListShape& shape,
                std::size_t from = 0) {
  ASSERT_EQ(list.DocumentCount(), documents.size());
  for (std::size_t d = from; d < documents.size(); ++d) {
    ASSERT_EQ(list.CurrentDocument(), documents[d].number) << "document " << d;
    // The count is settled before any hit is read, so the loop below does not ask for hits the
    // list lacks.
    ASSERT_EQ(list.HitCount(), documents[d].hits.size()) << "document " << d;
    for (std::uint32_t h = 0; h < documents[d].hits.size(); ++h)
      ASSERT_TRUE(sameHit(readHit(list, h), asRead(documents[d].hits[h], shape))) << "document " << d << " hit " << h;
    list.NextDocument();
  }
  // Also reached when "from" equals the number of documents, in which case the reader must already
  // be past the end.
  EXPECT_EQ(list.CurrentDocument(), CPostingList::kNoDocument);
  list.NextDocument();  // past the end reads nothing
  EXPECT_EQ(list.CurrentDocument(), CPostingList::kNoDocument);
}

// Document numbers rise strictly, by 1 to 300, as a list needs. Positions within a document rise
// by 0 to 999, so two hits can share one. Every document gets at least one hit. Callers seed the
// generator with fixed numbers, and the values are taken with plain remainders instead of library
// distributions, so a failing list comes out the same on every run and platform.
std::vector<PostingDocument> randomDocuments(std::mt19937& random, std::size_t count, std::size_t maxHits) {
  // Some fields vary, others keep one value for the list so that constants
  // are made.
  std::uint32_t shared[6];
  bool varies[6];
  for (int f = 0; f < 6; ++f) {
    shared[f] = random() % 50;
    varies[f] = random() % 2 == 0;
  }
  std::vector<PostingDocument> documents;
  std::uint32_t number = random() % 5;
  for (std::size_t d = 0; d < count; ++d) {
    PostingDocument document{number, {}};
    number += 1 + random() % 300;
    std::uint32_t position = random() % 4;
    const std::size_t hits = 1 + random() % maxHits;
    for (std::size_t h = 0; h < hits; ++h) {
      std::uint32_t values[6];
      // The index follows the order length, language, field, name id, sub-position, sub-length.
      // Only the name id (3) ranges up to 69999, which needs 17 bits, while the other varying
      // values stay below 40 and fit in 6, so one record mixes wide and narrow fields.
      for (int f = 0; f < 6; ++f) values[f] = varies[f] ? random() % (f == 3 ? 70000 : 40) : shared[f];
      document.hits.push_back({position, values[0], values[1], values[2], values[3], values[4], values[5]});
      position += random() % 1000;
    }
    documents.push_back(std::move(document));
  }
  return documents;
}

TEST(PostingList, GoldenListWithBothDeltasAndAConstantLanguage) {
  // Documents 3 (hits at 1 and 4, lengths 2 and 1) and 7 (hit at 2, length
  // 3), every hit in language 5; checked by hand:
  //   flags 0x01B9: packed, both deltas, length and language present, the
  //   language constant; 2 documents; one level count 2; total 3; 7 bytes:
  //   widths: position 2, language 3, length 2 (language before length in
  //   the widths), document 3, hit count 2; constant language 5 in 3 bits;
  //   block 3, 2 hits: (1, 2) (delta 3, 1); block delta 4, 1 hit: (2, 3).
  const Bytes golden = fromHex("B9 01 02 02 03 07 62 88 21 3A F3 98 03");
  // Leaves out every optional field, then turns on 0 (length) and 1 (language), the two the
  // hand-made list has.
  PostingListShape shape;
  for (bool& field : shape.fields) field = false;
  shape.fields[0] = shape.fields[1] = true;
  shape.documentDeltas = shape.positionDeltas = true;
  shape.total = 3;
  const std::vector<PostingDocument> documents = {{3, {{1, 2, 5}, {4, 1, 5}}}, {7, {{2, 3, 5}}}};
  // The writer is held to the hand-checked bytes first. Without this, writer and reader could
  // share one mistake and still agree in the round trips below.
  EXPECT_EQ(vestamar::test::writePostingList(documents, shape), golden);

  IndexContext context(3, 1);
  ListFile lf(golden);
  CPostingList list(*context.index, *lf.file);
  EXPECT_EQ(lf.file->Tell(), ListFile::kLead + golden.size()) << "the file is left after the list";
  EXPECT_EQ(list.Flags(), 0x01B9);
  EXPECT_EQ(list.LevelDocumentCount(0), 2u);
  // The header has one level, so asking for a second gives 0 instead of failing.
  EXPECT_EQ(list.LevelDocumentCount(1), 0u);
  EXPECT_EQ(list.Total(), 3u);
  // Of the feature bits, 2 is language and 4 is length, which together make 6. The flags hold the
  // same two as 0x0100 and 0x0080.
  EXPECT_EQ(list.Features(), 6u);
  expectList(list, documents, shape);
}

// A round trip through the list writer could not show a swap made on both sides, so the bits are
// set one by one here. With the lowest bit first, length 5 and language 9 are stored as 101 and
// 1001. A reader taking them in the order of the widths would read 1011 and 001, that is language
// 13 and length 4.
TEST(PostingList, RecordsHoldLengthBeforeLanguage) {
  // One document with one hit, length 5 and language 9 in widths 3 and 4:
  // the widths name language first, the record holds length first.
  vestamar::test::BitWriter bits;
  bits.bits(4, 5).bits(4, 5).bits(3, 5).bits(1, 5).bits(1, 5);  // position, language, length, document, hits
  bits.bits(1, 1).bits(1, 1);                                    // document 1, 1 hit
  bits.bits(12, 4).bits(5, 3).bits(9, 4);                        // position 12, length 5, language 9
  vestamar::test::ByteWriter w;
  // Flags 0x0188 are packed, length and language, with no deltas or constants. Then come 1
  // document, one level count of 1, total 0, and the byte length: 25 bits of widths, 2 for the
  // block and 11 for the record make 38 bits, so 5 bytes.
  w.u16(0x0188).varint(1).varint(1).varint(0).varint(static_cast<std::uint32_t>(bits.data().size())).bytes(bits.data());
  IndexContext context(3, 1);
  ListFile lf(w.take());
  CPostingList list(*context.index, *lf.file);
  // The field starts at 7 so that the 0 expected below has to be written by ReadHit. The null
  // outputs are simply not wanted.
  std::uint32_t position = 0, length = 0, language = 0, field = 7;
  list.ReadHit(0, &position, &length, &language, &field, nullptr, nullptr, nullptr);
  EXPECT_EQ(position, 12u);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(language, 9u);
  EXPECT_EQ(field, 0u) << "an absent field reads as 0";
}

TEST(PostingList, RandomListsRoundTripOverEveryFieldChoice) {
  std::mt19937 random(5);
  IndexContext context(3, 1);
  // Covers 64 field choices times 8 options, 512 lists in all. Bit f of "present" turns on field
  // f, so 5 gives length and field. Options 6 gives both deltas and no constants. One context
  // serves them all, so reading a list must not disturb the index.
  for (unsigned present = 0; present < 64; ++present) {
    for (unsigned options = 0; options < 8; ++options) {
      PostingListShape shape;
      for (int f = 0; f < 6; ++f) shape.fields[f] = (present >> f) & 1;
      shape.constants = options & 1;
      shape.documentDeltas = options & 2;
      shape.positionDeltas = options & 4;
      SCOPED_TRACE(testing::Message() << "fields " << present << ", options " << options);
      const auto documents = randomDocuments(random, 1 + random() % 6, 5);
      const Bytes bytes = vestamar::test::writePostingList(documents, shape);
      ListFile lf(bytes);
      CPostingList list(*context.index, *lf.file);
      expectList(list, documents, shape);
    }
  }
}

TEST(PostingList, OneListWrittenForVersionsOneAndThree) {
  std::mt19937 random(9);
  const auto documents = randomDocuments(random, 40, 6);
  // The same documents are used for both versions. The version goes into the shape and into the
  // header of the context alike, because the list is read under the version the manager has read.
  for (const std::uint16_t version : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "version " << version);
    PostingListShape shape;
    shape.version = version;
    shape.documentDeltas = true;
    // One count for each of the three levels in the header. The first equals the number of
    // documents, and all differ, so counts read in the wrong order would show.
    shape.levelCounts = {40, 12, 3};
    shape.total = 777;
    IndexContext context(version, 3);
    ListFile lf(vestamar::test::writePostingList(documents, shape));
    CPostingList list(*context.index, *lf.file);
    EXPECT_EQ(list.LevelDocumentCount(0), 40u);
    EXPECT_EQ(list.LevelDocumentCount(1), 12u);
    EXPECT_EQ(list.LevelDocumentCount(2), 3u);
    EXPECT_EQ(list.Total(), 777u);
    expectList(list, documents, shape);
  }
}

TEST(PostingList, LongListsCrossManyWindows) {
  // Records of an odd bit count straddle the 4 KB window edges all along.
  std::mt19937 random(3);
  const auto documents = randomDocuments(random, 2500, 9);
  PostingListShape shape;
  shape.positionDeltas = true;
  const Bytes bytes = vestamar::test::writePostingList(documents, shape);
  // Guards the point of the test: if the generator changed and the list fitted in a few windows,
  // the walk would still pass but prove little.
  ASSERT_GT(bytes.size(), 5u * CPostingList::kWindowBytes);
  IndexContext context(3, 1);
  ListFile lf(bytes);
  CPostingList list(*context.index, *lf.file);
  expectList(list, documents, shape);
}

TEST(PostingList, HitsReadInAnyOrderAndIntoAnyOutputs) {
  std::mt19937 random(4);
  auto documents = randomDocuments(random, 3, 1);
  // Stored as deltas, positions 10, 15, 40 and 41 become a first value and then steps of 5, 25 and
  // 1. Hit 3 can only be found by summing all that come before it.
  documents[1].hits = {{10, 1, 2, 3, 4, 5, 6}, {15, 1, 2, 3, 4, 5, 6}, {40, 1, 2, 3, 4, 5, 6}, {41, 1, 2, 3, 4, 5, 6}};
  PostingListShape shape;
  shape.positionDeltas = true;
  IndexContext context(3, 1);
  ListFile lf(vestamar::test::writePostingList(documents, shape));
  CPostingList list(*context.index, *lf.file);
  list.NextDocument();
  ASSERT_EQ(list.HitCount(), 4u);
  // The order holds each kind of move: one step on, a step back, a skip from 1 to 3, a return to
  // 0, and the same hit twice in a row.
  const std::uint32_t order[] = {0, 1, 2, 1, 3, 0, 3, 2, 2};
  for (const std::uint32_t i : order) {
    std::uint32_t position = 0;
    list.ReadHit(i, &position, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(position, documents[1].hits[i].position) << "hit " << i;
  }
  // A read with no outputs at all must still leave the reader fit for the reads that follow.
  list.ReadHit(2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::uint32_t subLength = 0;
  list.ReadHit(3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &subLength);
  EXPECT_EQ(subLength, 6u);
  EXPECT_TRUE(sameHit(readHit(list, 1), documents[1].hits[1]));
}

TEST(PostingList, ASecondReaderGoesOnApart) {
  std::mt19937 random(6);
  const auto documents = randomDocuments(random, 300, 4);
  PostingListShape shape;
  shape.documentDeltas = shape.positionDeltas = true;
  IndexContext context(3, 1);
  ListFile lf(vestamar::test::writePostingList(documents, shape));
  CPostingList first(*context.index, *lf.file);
  // Takes the first reader to document index 120, the same number that is passed to expectList at
  // the end.
  for (int i = 0; i < 120; ++i) first.NextDocument();
  // Asks for a hit past the start of the document, so the copy is made from a reader that may
  // stand in the middle of a block.
  readHit(first, 1);
  // Moves the shared file to a place neither reader left it, so the copy's effect on the file
  // position can be seen, and both readers have to find their own place again.
  lf.file->SeekTo(1);
  CPostingList second(first);
  EXPECT_EQ(lf.file->Tell(), 1u) << "the copy keeps the file's position";
  // The first runs to its end; the second then still stands at 120.
  for (std::size_t d = 120; d < documents.size(); ++d) first.NextDocument();
  EXPECT_EQ(first.CurrentDocument(), CPostingList::kNoDocument);
  expectList(second, documents, shape, 120);
}

TEST(PostingList, EmptyListsAndListsWithoutAFile) {
  IndexContext context(3, 2);
  // The flags are 0x0280, with bits for length and field but not 0x0008. The file is left at 3 + 2
  // = 5, so the 05 bytes stay unread.
  ListFile lf(fromHex("80 02 05 05 05"));  // no 0x0008: empty, nothing read after the flags
  CPostingList empty(*context.index, *lf.file);
  EXPECT_EQ(lf.file->Tell(), ListFile::kLead + 2);
  EXPECT_EQ(empty.DocumentCount(), 0u);
  EXPECT_EQ(empty.HitCount(), 0u);
  // Moving on in an empty list must do nothing harmful, since there is no block to go to.
  empty.NextDocument();

  // Without a file, the flags come from the index options. The base 0xA800 holds the three fields
  // that are present whatever the options, and the low four option bits add 0x0040, 0x0100, 0x0080
  // and 0x0200. All four together give 0xABC0, and the higher option bits add nothing. Features
  // repeats those four bits.
  struct Case {
    std::uint8_t options;
    std::uint16_t flags;
    std::uint32_t features;
  } const cases[] = {
      {0x00, 0xA800, 0}, {0x01, 0xA840, 1}, {0x02, 0xA900, 2}, {0x04, 0xA880, 4}, {0x08, 0xAA00, 8}, {0xFF, 0xABC0, 15},
  };
  for (const auto& c : cases) {
    // Options must be set before the list is made, as its flags are taken from them at that point.
    context.index->SetOptions(c.options);
    CPostingList list(*context.index);
    EXPECT_EQ(list.Flags(), c.flags) << int(c.options);
    EXPECT_EQ(list.Features(), c.features) << int(c.options);
    EXPECT_EQ(list.DocumentCount(), 0u);
    EXPECT_EQ(list.LevelDocumentCount(1), 0u);
    CPostingList copy(list);
    EXPECT_EQ(copy.Flags(), c.flags);
  }
}

// The same documents as a list without a file.
std::unique_ptr<CPostingList> inMemory(const CIndex& index, const std::vector<PostingDocument>& documents) {
  auto list = std::make_unique<CPostingList>(index);
  for (const PostingDocument& document : documents) {
    // This vector is gone at the end of each turn, so the list has to keep the hits itself for
    // later reads.
    std::vector<CPostingList::Hit> hits;
    for (const PostingHit& h : document.hits)
      hits.push_back({h.position, h.length, h.language, h.field, h.nameId, h.subPosition, h.subLength});
    EXPECT_TRUE(list->AppendDocument(document.number, hits));
  }
  return list;
}

TEST(PostingList, AListWithoutAFileWalksLikeTheSameListInAFile) {
  std::mt19937 random(11);
  IndexContext context(3, 1);
  // Options bits 2, 1, 3 give length, language and field; the other three
  // fields are always there.
  for (const std::uint8_t options : {0xFF, 0x00, 0x02, 0x0C}) {
    for (unsigned variant = 0; variant < 4; ++variant) {
      SCOPED_TRACE(testing::Message() << "options " << int(options) << ", variant " << variant);
      context.index->SetOptions(options);
      PostingListShape shape;
      const bool present[6] = {(options & 0x04) != 0, (options & 0x02) != 0, (options & 0x08) != 0, true, true, true};
      for (int f = 0; f < 6; ++f) shape.fields[f] = present[f];
      // Bit 0 of the variant gives constants, bit 1 both deltas. These change only how the stored
      // list is packed, so the list in memory must give the same walk for all four variants.
      shape.constants = variant & 1;
      shape.documentDeltas = shape.positionDeltas = (variant & 2) != 0;
      const auto documents = randomDocuments(random, 1 + random() % 40, 6);
      ListFile lf(vestamar::test::writePostingList(documents, shape));
      CPostingList stored(*context.index, *lf.file);
      const auto held = inMemory(*context.index, documents);
      // Side by side, document by document and hit by hit.
      ASSERT_EQ(held->DocumentCount(), stored.DocumentCount());
      for (std::size_t d = 0; d < documents.size(); ++d) {
        ASSERT_EQ(held->CurrentDocument(), stored.CurrentDocument()) << "document " << d;
        ASSERT_EQ(held->HitCount(), stored.HitCount()) << "document " << d;
        for (std::uint32_t h = 0; h < stored.HitCount(); ++h)
          ASSERT_TRUE(sameHit(readHit(*held, h), readHit(stored, h))) << "document " << d << " hit " << h;
        held->NextDocument();
        stored.NextDocument();
      }
      EXPECT_EQ(held->CurrentDocument(), CPostingList::kNoDocument);
      EXPECT_EQ(stored.CurrentDocument(), CPostingList::kNoDocument);
      // And against what was written, with a second reader from the start.
      const auto again = inMemory(*context.index, documents);
      CPostingList copy(*again);
      // Moves the original after copying, which must leave the copy on its first document.
      again->NextDocument();
      expectList(copy, documents, shape);
    }
  }
}

TEST(PostingList, AppendingToAListWithoutAFile) {
  IndexContext context(3, 1);
  context.index->SetOptions(0x00);  // records: position, name id, sub-position, sub-length
  CPostingList list(*context.index);
  EXPECT_EQ(list.CurrentDocument(), 0u) << "an empty list stands on document 0";
  // The 99s fill length, language and field, which options 0x00 leave out of the records. They
  // must not come back when the hits are read.
  const CPostingList::Hit first[] = {{4, 99, 99, 99, 1, 2, 3}, {9, 99, 99, 99, 4, 5, 6}};
  ASSERT_TRUE(list.AppendDocument(3, first));
  EXPECT_EQ(list.CurrentDocument(), 3u) << "the reader stands on the first document";
  EXPECT_EQ(list.HitCount(), 2u);
  PostingHit hit = readHit(list, 1);
  EXPECT_TRUE(sameHit(hit, {9, 0, 0, 0, 4, 5, 6})) << "fields the list lacks read as 0";
  hit = readHit(list, 2);
  EXPECT_TRUE(sameHit(hit, {})) << "a hit past the count reads nothing";

  // The last number is 3, so neither 3 again nor 2 can follow it. kNoDocument is refused too,
  // since a reader could not tell it from the end of the list. A refused call leaves the count as
  // it was.
  EXPECT_FALSE(list.AppendDocument(3, {})) << "numbers go up";
  EXPECT_FALSE(list.AppendDocument(2, {}));
  EXPECT_FALSE(list.AppendDocument(CPostingList::kNoDocument, {}));
  EXPECT_EQ(list.DocumentCount(), 1u);

  list.NextDocument();
  EXPECT_EQ(list.CurrentDocument(), CPostingList::kNoDocument);
  // Only the position is given, so the remaining values start out as zeros.
  const CPostingList::Hit second[] = {{7}};
  ASSERT_TRUE(list.AppendDocument(8, second));
  EXPECT_EQ(list.CurrentDocument(), 8u) << "a reader past the end moves onto a new document";
  EXPECT_EQ(list.HitCount(), 1u);
  // A document without hits still counts and can be stood on. The random documents never include
  // one.
  ASSERT_TRUE(list.AppendDocument(20, {}));
  EXPECT_EQ(list.CurrentDocument(), 8u) << "a reader on a document stays there";
  list.NextDocument();
  EXPECT_EQ(list.CurrentDocument(), 20u);
  EXPECT_EQ(list.HitCount(), 0u);
  EXPECT_EQ(list.DocumentCount(), 3u);

  // A list read from a file takes nothing.
  ListFile lf(vestamar::test::writePostingList({{1, {{2}}}}, PostingListShape{}));
  CPostingList stored(*context.index, *lf.file);
  // Number 5 would be allowed after document 1, so the refusal comes from the list having a file.
  EXPECT_FALSE(stored.AppendDocument(5, {}));
  EXPECT_EQ(stored.DocumentCount(), 1u);
}

TEST(PostingList, AllOptionalFieldsAbsent) {
  PostingListShape shape;
  for (bool& field : shape.fields) field = false;
  // Records are down to a bare position. Document 0 is an ordinary first number here and must not
  // be taken for an empty list.
  const std::vector<PostingDocument> documents = {{0, {{7}, {9}}}, {5, {{1}}}};
  IndexContext context(3, 1);
  ListFile lf(vestamar::test::writePostingList(documents, shape));
  CPostingList list(*context.index, *lf.file);
  EXPECT_EQ(list.Flags(), 0x0008);
  expectList(list, documents, shape);
}

TEST(PostingList, HostileListsFailClearly) {
  IndexContext context(3, 1);
  {
    SCOPED_TRACE("every width 31 and 2^31 - 1 hits");
    vestamar::test::BitWriter bits;
    // Nine widths: position, the six optional fields, document and hit count. A record then takes
    // 7 * 31 = 217 bits, and 2^31 - 1 of them come to about 4.7 * 10^11 bits, far more than 32
    // bits can count, so the size check has to be made without wrapping.
    for (int i = 0; i < 9; ++i) bits.bits(31, 5);
    bits.bits(0, 31).bits(0x7FFFFFFF, 31);
    vestamar::test::ByteWriter w;
    w.u16(0xAB88).varint(1).varint(1).varint(0).varint(static_cast<std::uint32_t>(bits.data().size())).bytes(bits.data());
    ListFile lf(w.take());
    EXPECT_THROW(CPostingList(*context.index, *lf.file), SearchUtil::IndexFormatError);
  }
  {
    SCOPED_TRACE("N past the file");
    // The byte length FF FF FF 7F, at seven bits a byte, is 2^28 - 1, while one byte and the
    // filler are all that follow.
    ListFile lf(fromHex("08 00 01 01 00 FF FF FF 7F 00"));
    EXPECT_THROW(CPostingList(*context.index, *lf.file), io::OverrunError);
  }
  {
    SCOPED_TRACE("more documents than blocks");
    std::mt19937 random(1);
    const auto documents = randomDocuments(random, 5, 3);
    Bytes bytes = vestamar::test::writePostingList(documents, PostingListShape());
    // Byte 2 comes right after the two flag bytes. Both 5 and 50 fit in one byte, so the rest of
    // the list keeps its place.
    bytes[2] = 50;  // the stored document count
    ListFile lf(bytes);
    // Opening succeeds, because the count does not clash with anything until the walk runs out of
    // blocks.
    CPostingList list(*context.index, *lf.file);
    EXPECT_EQ(list.DocumentCount(), 50u);
    EXPECT_THROW(
        for (int i = 0; i < 50; ++i) list.NextDocument(), SearchUtil::IndexFormatError);
  }
  {
    SCOPED_TRACE("a level count far past the file");
    // The header promises 2000 level counts, but after the flags and document count only two bytes
    // and the filler are left.
    IndexContext wide(3, 2000);
    ListFile lf(fromHex("08 00 01 01 01"));
    EXPECT_THROW(CPostingList(*wide.index, *lf.file), io::OverrunError);
  }
}

}  // namespace
