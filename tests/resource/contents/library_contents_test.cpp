// What only the library's table of contents does: interfaces, result codes,
// the range test, and its life without a title.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/resource.h"
#include "core/util/runtime_error.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/contents/outline_fixture.h"

namespace resource::testing {
namespace {

using KardoRes::CKardoResourceContentsImpl;

// The root is not a header of the index: it has the same kind as other entries and is told apart
// by index -1.
constexpr ContentsEntry kRoot{kContentsEntryKind, -1};

ContentsEntry LibraryEntry(std::int32_t index) { return ContentsEntry{kContentsEntryKind, index}; }

TEST(LibraryContents, AnswersItsInterfacesOnly) {
  CKardoResourceContentsImpl table;
  void* out = &table;
  EXPECT_EQ(table.QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, static_cast<IUnknown*>(&table));
  EXPECT_EQ(table.QueryInterface(IID_IQelResourceContents, &out), S_OK);
  EXPECT_EQ(out, static_cast<IQelResourceContents*>(&table));
  // out still holds the pointer from the query before, so the null below shows that a refused
  // query clears it.
  EXPECT_EQ(table.QueryInterface(IID_IQelResourceDriver, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

TEST(LibraryContents, MadeByItsProgIdItHasNoTitle) {
  std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceContentsImpl));
  ASSERT_NE(made, nullptr);
  // A second view of the object that made owns and deletes; it is valid while made lives and must
  // not be deleted itself.
  auto* table = InterfaceCast<IQelResourceContents>(made.get());
  ASSERT_NE(table, nullptr);

  // Both fields start with values the root does not have, so the checks below show that
  // GetRootEntry writes them and needs no title to do so.
  ContentsEntry entry{0, 5};
  EXPECT_EQ(table->GetRootEntry(&entry), S_OK);
  EXPECT_EQ(entry.kind, kContentsEntryKind);
  EXPECT_EQ(entry.index, -1);

  ContentsEntry list[4];
  std::uint32_t count = 0;
  EXPECT_EQ(table->GetChildren(kRoot, 4, list, &count), E_FAIL);
  EXPECT_EQ(table->GetParents(LibraryEntry(0), 4, list, &count), E_FAIL);
  EXPECT_EQ(table->GetEntryFromPosition(u"HVR-AOL:0.0.0", 0, &entry), E_FAIL);
  // The root was already there from GetRootEntry; the failed look-up must leave entry naming it.
  EXPECT_EQ(entry.index, -1);
  ContentsEntryInfo info;
  EXPECT_EQ(table->GetEntryInfo(1, &kRoot, 0, kContentsInfoChildCount, &info), E_FAIL);
}

// First is header 1 and last is header 3, so the tests treat the root and entries 1 to 3 as inside
// the range, and 0 and 4 as outside although both are in the index.
class LibraryContentsOverOutline : public ::testing::Test {
 protected:
  // 1 | 2 2 | 1 in articles 1 to 4, after an untitled article 0; the title
  // shows articles 0 to 3 only, so header 4 lies past last.
  LibraryContentsOverOutline()
      : title_(OutlineTitle::BookWith(OutlineSpec({{0, 0, 1, false}, {1, 0, 1}, {2, 0, 2}, {3, 0, 2}, {4, 0, 1}})), 0,
               3) {
    table_.SetTitle(&title_);
  }

  // The table keeps a pointer to this title, so it is declared first and outlives table_.
  OutlineTitle title_;
  CKardoResourceContentsImpl table_;
};

TEST_F(LibraryContentsOverOutline, ChecksItsArguments) {
  ContentsEntry list[4];
  std::uint32_t count = 0;
  // No room is an error for GetChildren, while GetParents accepts it and answers S_OK, as the next
  // test shows. A change that unites the two checks would break one of these tests.
  EXPECT_EQ(table_.GetChildren(LibraryEntry(1), 0, list, &count), E_FAIL);
  EXPECT_EQ(table_.GetChildren(LibraryEntry(1), 4, nullptr, &count), E_FAIL);
  EXPECT_EQ(table_.GetChildren(LibraryEntry(1), 4, list, nullptr), E_FAIL);
  EXPECT_EQ(table_.GetParents(LibraryEntry(2), 4, nullptr, &count), E_FAIL);
  EXPECT_EQ(table_.GetParents(LibraryEntry(2), 4, list, nullptr), E_FAIL);
  ContentsEntryInfo info;
  EXPECT_EQ(table_.GetEntryInfo(0, &kRoot, 0, kContentsInfoChildCount, &info), E_FAIL);
  EXPECT_EQ(table_.GetEntryInfo(1, nullptr, 0, kContentsInfoChildCount, &info), E_FAIL);
  EXPECT_EQ(table_.GetEntryInfo(1, &kRoot, 0, kContentsInfoChildCount, nullptr), E_FAIL);
  EXPECT_EQ(table_.GetEntryFromPosition(u"HVR-AOL:1.0.0", 0, nullptr), E_FAIL);
  // A header past the index is an error of the look-up, not a crash.
  const ContentsEntry outside = LibraryEntry(1000);
  EXPECT_EQ(table_.GetEntryInfo(1, &outside, 0, kContentsInfoDepth, &info), E_FAIL);
}

TEST_F(LibraryContentsOverOutline, ParentsWithNoRoomTouchNothing) {
  // The nines mark fields that the call must leave alone.
  ContentsEntry list[1] = {{9, 9}};
  std::uint32_t count = 9;
  EXPECT_EQ(table_.GetParents(LibraryEntry(2), 0, list, &count), S_OK);
  EXPECT_EQ(count, 9u);
  EXPECT_EQ(list[0].kind, 9);
  EXPECT_EQ(list[0].index, 9);
  // Null pointers pass when the capacity is 0, so the capacity has to be looked at before the
  // pointers.
  EXPECT_EQ(table_.GetParents(LibraryEntry(2), 0, nullptr, nullptr), S_OK);
  // The root: an empty chain, its first record's kind cleared.
  EXPECT_EQ(table_.GetParents(kRoot, 1, list, &count), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(list[0].kind, 0);
}

TEST_F(LibraryContentsOverOutline, EntriesOutsideTheRangeAnswerOne) {
  ContentsEntry list[4];
  std::uint32_t count = 0;
  // In turn: before first, just past last, past the whole index, and a negative index that is not
  // the root. GetChildren and GetParents answer S_FALSE even for 1000, where GetEntryInfo asked
  // for the depth fails with E_FAIL.
  for (std::int32_t outside : {0, 4, 1000, -5}) {
    SCOPED_TRACE(outside);
    count = 0;
    EXPECT_EQ(table_.GetChildren(LibraryEntry(outside), 4, list, &count), S_FALSE);
    EXPECT_EQ(count, 0u);
    // GetParents has to clear this 7 itself, unlike the call with no room, which leaves the count
    // as it was.
    count = 7;
    EXPECT_EQ(table_.GetParents(LibraryEntry(outside), 4, list, &count), S_FALSE);
    EXPECT_EQ(count, 0u);
  }
  // The range's own ends are walked.
  count = 0;
  EXPECT_EQ(table_.GetChildren(LibraryEntry(1), 4, list, &count), S_OK);
  EXPECT_EQ(count, 2u);
  count = 0;
  EXPECT_EQ(table_.GetParents(LibraryEntry(3), 4, list, &count), S_OK);
  // Header 2 has the same level as header 3 and is passed over, which leaves header 1 and the
  // root. Asserted, so the records read below are known to be filled.
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(list[0].index, 1);
  EXPECT_EQ(list[1].index, -1);
}

TEST_F(LibraryContentsOverOutline, AFullListTakesNoMoreChildren) {
  ContentsEntry list[2] = {{9, 9}, {9, 9}};
  // The count goes in as well as out: 2 of 2 records are already taken, so nothing is added and
  // the call still succeeds.
  std::uint32_t count = 2;
  EXPECT_EQ(table_.GetChildren(LibraryEntry(1), 2, list, &count), S_OK);
  EXPECT_EQ(count, 2u);
  // A count already past the capacity must stop the walk too. A test for equality alone would miss
  // it and write outside the two records.
  count = 5;
  EXPECT_EQ(table_.GetChildren(LibraryEntry(1), 2, list, &count), S_OK);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(list[1].index, 9);
}

TEST_F(LibraryContentsOverOutline, AnUnresolvablePositionAnswersOneWithTheRoot) {
  ContentsEntry entry{0, 5};
  // The position is no error, so the answer is S_FALSE, and the 5 in entry is replaced by the
  // root. A null position is answered in the same way.
  EXPECT_EQ(table_.GetEntryFromPosition(u"nowhere", 0, &entry), S_FALSE);
  EXPECT_EQ(entry.kind, kContentsEntryKind);
  EXPECT_EQ(entry.index, -1);
  EXPECT_EQ(table_.GetEntryFromPosition(nullptr, 0, &entry), S_FALSE);
  EXPECT_EQ(entry.index, -1);
}

TEST_F(LibraryContentsOverOutline, FillsEveryRecordOfTheList) {
  const ContentsEntry entries[] = {kRoot, LibraryEntry(1), LibraryEntry(3)};
  ContentsEntryInfo infos[3];
  ASSERT_EQ(table_.GetEntryInfo(3, entries, 0, kContentsInfoDepth | kContentsInfoChildCount, infos), S_OK);
  // Header 1 alone: header 4 also has level 1 but lies past last, so the root does not count it.
  EXPECT_EQ(infos[0].childCount, 1);
  EXPECT_EQ(infos[0].depth, -1);
  EXPECT_EQ(infos[1].childCount, 2);
  EXPECT_EQ(infos[1].depth, 1);
  // Header 3 is the last one in range, so there is nothing after it to count.
  EXPECT_EQ(infos[2].childCount, 0);
  EXPECT_EQ(infos[2].depth, 2);
}

TEST(LibraryContents, ATitleWhoseHeaderCountRunsPastTheFileDoesNotAttach) {
  vestamar::test::ArticleIndexSpec spec = LevelsSpec({1, 2, 1});
  // Just the stored count lies: the index still holds three headers. The title opens all the same,
  // and the damage shows when the table attaches.
  spec.headerCount = 1000;
  OutlineTitle title(spec);
  CKardoResourceContentsImpl table;
  // SetTitle reports by exception, while the queries report by result code. After the throw the
  // table must act as one without a title, hence E_FAIL even for the root.
  EXPECT_THROW(table.SetTitle(&title), util::RuntimeError);
  ContentsEntry list[2];
  std::uint32_t count = 0;
  EXPECT_EQ(table.GetChildren(kRoot, 2, list, &count), E_FAIL);
}

}  // namespace
}  // namespace resource::testing
