// GetFiles: which files a criteria mask selects, one file per guid, and which
// fields are filled; the script query objects over it.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/file_manager.h"
#include "core/time/iso8601.h"
#include "library/filemanager/file_manager_query.h"
#include "library/filemanager/file_query.h"
#include "library/filemanager/qel_file_manager.h"
#include "support/data_file_tree.h"
#include "support/temp_home.h"

namespace vestamar::test {
namespace {

// The eleven low bits, one for each field of a record: bit n stands for field n.
constexpr std::uint32_t kAllFields = 0x7FF;
// Criteria bits for GetFiles. The mask of fields to fill uses the same numbering, so 0x8 is the
// name in both.
constexpr std::uint32_t kGuid = 0x1, kVersion = 0x2, kCategory = 0x4, kName = 0x8, kLanguage = 0x10;

// An empty guid or version is left out of the document, while the name is written even when empty.
// Language, creator and owner are the same for each file, so a language criterion of "en" matches
// the whole tree.
DataFileDocument Document(const std::string& category, const std::string& guid, const std::string& version,
                          const std::string& name) {
  DataFileDocument document;
  document.category = category;
  if (!guid.empty()) document.guid = guid;
  if (!version.empty()) document.version = version;
  document.name = name;
  document.language = "en";
  document.creator = "C";
  document.owner = "O";
  return document;
}

std::u16string Text(const FileQueryRecord& record, FileQueryField field) {
  const char16_t* text = record.text(field);
  // A null text gets a visible marker, so that a failing comparison can tell it from an empty one.
  return text != nullptr ? std::u16string(text) : u"<null>";
}

// A tree with two versions of one guid, guid-less files, an empty category
// and a name with a non-ASCII letter.
class FileQueryTest : public testing::Test {
 protected:
  FileQueryTest() : tree(home.dataHome() / "vestamar") {
    tree.add("v2006.qelcol", Document("Lists", "G", "2006-01-01", "Old"));
    tree.add("v2007.qelcol", Document("Lists", "G", "2007-01-01", "New"));
    tree.add("free1.qeladd", Document("Lists", "", "", "Free"));
    tree.add("free2.qeladd", Document("Lists", "", "", "Free"));
    tree.add("other.qelcol", Document("Other", "H", "2001-01-01", "caf\xC3\xA9"));
    tree.makeFolder("Empty");
    // Created only after the tree is filled, so the files are there whenever it first reads them.
    // A file added later needs an Update.
    fileManager = std::make_unique<FileManager::CQelFileManager>();
  }

  // Runs GetFiles; the names of the answer, in order.
  std::vector<std::u16string> Names(std::uint32_t mask, const FileQueryRecord* criteria) {
    FileQueryResults results;
    std::int32_t date = 0;
    EXPECT_EQ(fileManager->GetFiles(mask, criteria, 0, kAllFields, results.countSlot(), results.recordsSlot(), &date),
              S_OK);
    std::vector<std::u16string> names;
    for (std::uint32_t i = 0; i < results.size(); ++i) names.push_back(Text(results[i], kFileQueryName));
    return names;
  }

  // The manager is declared last and so destroyed first, while the temporary home still exists.
  TempHome home;
  DataFileTree tree;
  std::unique_ptr<FileManager::CQelFileManager> fileManager;
};

// Without a version criterion each guid gives one file, its smallest version. With one, all files
// up to that version are given: 2006-06-01 admits Old only, 2008-01-01 both Old and New. Files
// without a guid are never merged, and without a version they count as 0 and pass any of the dates
// used here.
TEST_F(FileQueryTest, MasksSelectFilesOneFilePerGuidUnlessVersioned) {
  struct Case {
    const char* name;
    std::uint32_t mask;
    std::vector<std::pair<FileQueryField, const char16_t*>> texts;
    const char* version;
    std::vector<std::u16string> expected;
  };
  // A null text whose bit is set is ignored when another criterion is present, but a null category
  // alone selects nothing. Asking for the name New finds it although Old has the smaller version,
  // so the choice of one file per guid is made among the matching files.
  const std::vector<Case> cases = {
      {"everything", 0, {}, nullptr, {u"Free", u"Free", u"Old", u"caf\u00E9"}},
      {"version before the first", kVersion, {}, "2005-01-01", {u"Free", u"Free", u"caf\u00E9"}},
      {"version between", kVersion, {}, "2006-06-01", {u"Free", u"Free", u"Old", u"caf\u00E9"}},
      {"version after both", kVersion, {}, "2008-01-01", {u"Free", u"Free", u"Old", u"New", u"caf\u00E9"}},
      {"guid", kGuid, {{kFileQueryGuid, u"G"}}, nullptr, {u"Old"}},
      {"unknown guid", kGuid, {{kFileQueryGuid, u"X"}}, nullptr, {}},
      {"category", kCategory, {{kFileQueryCategory, u"Lists"}}, nullptr, {u"Free", u"Free", u"Old"}},
      {"category without files", kCategory, {{kFileQueryCategory, u"Empty"}}, nullptr, {}},
      {"null category alone", kCategory, {}, nullptr, {}},
      {"category and null name", kCategory | kName, {{kFileQueryCategory, u"Lists"}}, nullptr,
       {u"Free", u"Free", u"Old"}},
      {"null category and a name", kCategory | kName, {{kFileQueryName, u"New"}}, nullptr, {u"New"}},
      {"non-ASCII name", kName, {{kFileQueryName, u"caf\u00E9"}}, nullptr, {u"caf\u00E9"}},
      {"language", kLanguage, {{kFileQueryLanguage, u"en"}}, nullptr, {u"Free", u"Free", u"Old", u"caf\u00E9"}},
      {"wrong case", kName, {{kFileQueryName, u"old"}}, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileQueryRecord criteria;
    for (const auto& [field, text] : c.texts) criteria.setText(field, WideStrDupOrThrow(text));
    if (c.version != nullptr) {
      // ParseIsoDateTime takes UTF-16; copying character by character is enough for the digits and
      // dashes of a date.
      const std::u16string version(c.version, c.version + std::char_traits<char>::length(c.version));
      criteria.setNumber(kFileQueryVersion, ParseIsoDateTime(version.c_str()));
    }
    EXPECT_EQ(Names(c.mask, &criteria), c.expected);
    // The texts were duplicated for this round and are released here, before the record goes out
    // of scope.
    criteria.clearTexts();
  }
}

TEST_F(FileQueryTest, AnEmptyAnswerStillHasAnArray) {
  FileQueryRecord criteria;
  criteria.setText(kFileQueryCategory, WideStrDupOrThrow(u"Empty"));
  std::uint32_t count = 7;
  FileQueryRecord* records = nullptr;
  std::int32_t date = 0;
  ASSERT_EQ(fileManager->GetFiles(kCategory, &criteria, 0, kAllFields, &count, &records, &date), S_OK);
  EXPECT_EQ(count, 0u);
  // Even with a count of 0 the caller receives an array and has to delete it.
  EXPECT_NE(records, nullptr);
  EXPECT_GT(date, 0);
  delete[] records;
  criteria.clearTexts();
}

TEST_F(FileQueryTest, FieldMaskChoosesTheFieldsAndTextsMatchAgainAsCriteria) {
  FileQueryRecord criteria;
  criteria.setText(kFileQueryGuid, WideStrDupOrThrow(u"H"));
  FileQueryResults results;
  std::int32_t date = 0;
  // 0x88 sets bits 3 and 7, the name and the path. The loop below checks that the other fields
  // stay zero.
  ASSERT_EQ(fileManager->GetFiles(kGuid, &criteria, 0, 0x88, results.countSlot(), results.recordsSlot(), &date), S_OK);
  criteria.clearTexts();
  ASSERT_EQ(results.size(), 1u);
  for (std::uint32_t field = 0; field < kFileQueryFieldCount; ++field) {
    if (field == kFileQueryName || field == kFileQueryPath) continue;
    EXPECT_EQ(results[0].slots[field], 0u) << "field " << field;
  }
  EXPECT_EQ(Text(results[0], kFileQueryName), u"caf\u00E9");
  const std::string path = tree.pathOf("Other", "other.qelcol").string();
  EXPECT_EQ(Text(results[0], kFileQueryPath), std::u16string(path.begin(), path.end()));

  FileQueryRecord again;
  // A name taken from an answer must work unchanged as a criterion, including its accented letter.
  again.setText(kFileQueryName, WideStrDupOrThrow(results[0].text(kFileQueryName)));
  EXPECT_EQ(Names(kName, &again), std::vector<std::u16string>{u"caf\u00E9"});
  again.clearTexts();
}

TEST_F(FileQueryTest, EveryFieldOfAFile) {
  FileQueryRecord criteria;
  criteria.setText(kFileQueryGuid, WideStrDupOrThrow(u"G"));
  FileQueryResults results;
  std::int32_t date = 0;
  // Both versions carry the guid G and the older one is given, which the version and the file size
  // below confirm.
  ASSERT_EQ(fileManager->GetFiles(kGuid, &criteria, 0, kAllFields, results.countSlot(), results.recordsSlot(), &date),
            S_OK);
  criteria.clearTexts();
  ASSERT_EQ(results.size(), 1u);
  const FileQueryRecord& record = results[0];
  EXPECT_EQ(Text(record, kFileQueryGuid), u"G");
  // 2006-01-01T00:00:00Z in seconds since 1970.
  EXPECT_EQ(record.number(kFileQueryVersion), 1136073600);
  EXPECT_EQ(Text(record, kFileQueryCategory), u"Lists");
  EXPECT_EQ(Text(record, kFileQueryLanguage), u"en");
  EXPECT_EQ(Text(record, kFileQueryCreator), u"C");
  EXPECT_EQ(Text(record, kFileQueryOwner), u"O");
  EXPECT_EQ(record.number(kFileQuerySize),
            static_cast<std::int32_t>(std::filesystem::file_size(tree.pathOf("Lists", "v2006.qelcol"))));
  EXPECT_GT(record.number(kFileQueryModified), 0);
  EXPECT_EQ(record.number(kFileQueryStatus), kFileManagerStatusNone);
}

TEST_F(FileQueryTest, AReservedFlagAndMissingOutPointersAreRefused) {
  std::uint32_t count = 5;
  // Any address that is not null will do, as it is never followed; it shows that the call
  // overwrites the pointer.
  FileQueryRecord* records = reinterpret_cast<FileQueryRecord*>(this);
  std::int32_t date = 0;
  // A flag of 1 gives S_FALSE, which is still a success code, so a caller testing only for failure
  // would go on with a null array. The date is filled in even so.
  EXPECT_EQ(fileManager->GetFiles(0, nullptr, 1, kAllFields, &count, &records, &date), S_FALSE);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(records, nullptr);
  EXPECT_NE(date, 0);
  EXPECT_EQ(fileManager->GetFiles(0, nullptr, 0, kAllFields, nullptr, &records, &date), E_POINTER);
  EXPECT_EQ(fileManager->GetFiles(0, nullptr, 0, kAllFields, &count, nullptr, &date), E_POINTER);
  EXPECT_EQ(fileManager->GetFiles(0, nullptr, 0, kAllFields, &count, &records, nullptr), E_POINTER);
}

TEST_F(FileQueryTest, SizesOfTwoGigabytesAndMoreAreHeldAtTheLargestValue) {
  // A sparse data file of 3 GB: the container is read from its start.
  const auto path = tree.add("huge.qeladd", Document("Huge", "BIG", "", "Huge"));
  // 3LL << 30 is 3221225472, above the signed 32-bit maximum of 2147483647; the LL keeps the shift
  // itself from overflowing. Extending the file leaves a hole and takes up hardly any disk space.
  ASSERT_EQ(::truncate(path.c_str(), 3LL << 30), 0);
  // The file was added after the manager was made, so the catalogue has to be updated before the
  // query.
  ASSERT_EQ(fileManager->Update(kFileManagerUpdateNormal), S_OK);
  FileManager::CQelFileManagerQuery query;
  // A query reaches its file manager through its parent, so the parent must be set before Execute.
  query.SetParent(static_cast<IUnknown*>(fileManager.get()));
  query.SetGuid(u"BIG");
  DIQelFileManagerQueryResults* rawList = nullptr;
  ASSERT_EQ(query.Execute(&rawList), S_OK);
  std::unique_ptr<DIQelFileManagerQueryResults> list(rawList);
  DIQelFileManagerQueryResult* rawItem = nullptr;
  ASSERT_EQ(list->GetItem(0, &rawItem), S_OK);
  ASSERT_NE(rawItem, nullptr);
  std::unique_ptr<DIQelFileManagerQueryResult> item(rawItem);
  std::uint32_t size = 0;
  EXPECT_EQ(item->GetSize(&size), S_OK);
  EXPECT_EQ(size, 0x7FFFFFFFu);
}

TEST_F(FileQueryTest, TheQueryObjects) {
  DIQelFileManagerQuery* rawQuery = nullptr;
  ASSERT_EQ(fileManager->CreateQuery(&rawQuery), S_OK);
  std::unique_ptr<DIQelFileManagerQuery> query(rawQuery);
  WideStrArrayHolder text;
  EXPECT_EQ(query->GetGuid(text.receive()), S_OK);
  EXPECT_EQ(text.get(), nullptr) << "an unset criterion is null";
  EXPECT_EQ(query->SetCategory(u"Lists"), S_OK);
  EXPECT_EQ(query->SetVersion(u"2008-01-01"), S_OK);
  EXPECT_EQ(query->GetVersion(text.receive()), S_OK);
  // A date without a time means midnight UTC, and the getter returns the full form instead of the
  // text that was set.
  EXPECT_EQ(text.view(), u"2008-01-01T00:00:00Z");
  // Text that is no date is accepted and becomes 0, the start of 1970. It does not narrow the
  // answer below.
  EXPECT_EQ(query->SetDate(u"not a date"), S_OK);
  EXPECT_EQ(query->GetDate(text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"1970-01-01T00:00:00Z");

  DIQelFileManagerQueryResults* rawList = nullptr;
  ASSERT_EQ(query->Execute(&rawList), S_OK);
  std::unique_ptr<DIQelFileManagerQueryResults> list(rawList);
  std::uint32_t count = 0;
  EXPECT_EQ(list->GetCount(&count), S_OK);
  // The two files named Free plus Old and New, which are all the files of Lists.
  EXPECT_EQ(count, 4u) << "versioned: both files of the guid";
  IUnknown* enumerator = reinterpret_cast<IUnknown*>(this);
  EXPECT_EQ(list->GetEnumerator(&enumerator), S_OK);
  EXPECT_EQ(enumerator, nullptr);
  DIQelFileManagerQueryResult* rawItem = reinterpret_cast<DIQelFileManagerQueryResult*>(this);
  // An index equal to the count is one past the end. The call succeeds with a null item, so
  // callers have to check the pointer and not just the result.
  EXPECT_EQ(list->GetItem(count, &rawItem), S_OK);
  EXPECT_EQ(rawItem, nullptr);
  // Files without a guid come first and versions ascend, so index 3 is New.
  ASSERT_EQ(list->GetItem(3, &rawItem), S_OK);
  std::unique_ptr<DIQelFileManagerQueryResult> item(rawItem);
  list.reset();  // the result keeps its own copy
  EXPECT_EQ(item->GetName(text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"New");
  EXPECT_EQ(item->GetVersion(text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"2007-01-01T00:00:00Z");
  EXPECT_EQ(item->GetCategory(text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"Lists");
  std::int32_t status = -1;
  EXPECT_EQ(item->GetStatus(&status), S_OK);
  EXPECT_EQ(status, 0);
  IUnknown* parent = nullptr;
  EXPECT_EQ(item->GetParentObject(&parent), S_OK);
  // The parent passed on to a result is the file manager, not the query or the list.
  EXPECT_EQ(parent, static_cast<IUnknown*>(fileManager.get()));

  // Reset clears everything: all files again, one per guid.
  EXPECT_EQ(query->Reset(), S_OK);
  ASSERT_EQ(query->Execute(&rawList), S_OK);
  list.reset(rawList);
  EXPECT_EQ(list->GetCount(&count), S_OK);
  // Four again, but other files: both named Free, Old for the guid G, and the one in Other.
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(query->GetCategory(text.receive()), S_OK);
  EXPECT_EQ(text.get(), nullptr);
}

TEST_F(FileQueryTest, AQueryWithoutAFileManagerParentFails) {
  FileManager::CQelFileManagerQuery orphan;
  DIQelFileManagerQueryResults* list = nullptr;
  EXPECT_EQ(orphan.Execute(&list), E_FAIL);
  EXPECT_EQ(list, nullptr);
  FileManager::CQelFileManagerQuery wrongParent;
  // A parent that is a valid object but no file manager fails in the same way as none.
  wrongParent.SetParent(static_cast<IUnknown*>(&orphan));
  EXPECT_EQ(wrongParent.Execute(&list), E_FAIL);
}

TEST(FileQueryObjects, AreMadeByProgId) {
  for (const char* progId : {CLSID_FileManager_QelFileManagerQuery, CLSID_FileManager_QelFileManagerQueryResults,
                             CLSID_FileManager_QelFileManagerQueryResult}) {
    SCOPED_TRACE(progId);
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
    ASSERT_NE(object, nullptr);
    EXPECT_NE(InterfaceCast<IQelHasParent>(object.get()), nullptr);
  }
  // A list made without a query is empty, and GetCount succeeds with 0.
  std::unique_ptr<IUnknown> results(CreateObjectByName(GetClassRegistry(), CLSID_FileManager_QelFileManagerQueryResults));
  std::uint32_t count = 9;
  EXPECT_EQ(InterfaceCast<DIQelFileManagerQueryResults>(results.get())->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace vestamar::test
