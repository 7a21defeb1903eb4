/*
 * Exercises the small tables a title keeps: field names with their bits, display levels, named
 * formats and cached data type information, along with a few plain accessors. Most tests fill a
 * fresh title directly and read the tables back; one case builds title files, to show that formats
 * are loaded on demand. Fields are numbered from 1 and use 0 for "not found", while display levels
 * are numbered from 0 and use -1. The data type tests depend on a handler registered globally, so
 * they set or clear it themselves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/color/parse_color_string.h"
#include "core/interfaces/word_link_data_types.h"
#include "layout/format/font_map.h"
#include "layout/format/format.h"
#include "layout/format/format_fixture.h"
#include "layout/format/format_list.h"
#include "layout/format/log_font.h"
#include "layout/title/title.h"
#include "support/captured_log.h"
#include "text/fontmaps/unicode_font_map.h"
#include "title_fixture.h"

namespace titletables {
namespace {

using vestamar::test::CapturedLog;

// Clears before appending, so a name's number is its place in the given list, counted from 1.
CTitle& WithFields(CTitle& title, const std::vector<std::string>& names) {
  title.ClearFields();
  for (const std::string& name : names) title.AppendFieldName(name);
  return title;
}

TEST(TitleFieldsTest, BibleThenLemma) {
  CTitle title;
  WithFields(title, {"bible", "lemma"});
  // Field number n has bit 1 << (n - 1): "bible" is 1 and gives 1, "lemma" is 2 and gives 2.
  EXPECT_EQ(title.GetFieldBit("lemma"), 2u);
  EXPECT_EQ(title.GetFieldBit("bible"), 1u);
  EXPECT_EQ(title.GetFieldBit("Lemma"), 0u);  // names compare exactly
  std::string names = "stale";
  // Mask 3 selects fields 1 and 2. The return value is the size of the whole table and not the
  // number of names selected, which is why mask 0 below also returns 2 while emptying the string.
  EXPECT_EQ(title.GetFieldNames(3, names), 2);
  EXPECT_EQ(names, "bible lemma");
  EXPECT_EQ(title.GetFieldNames(0, names), 2);
  EXPECT_EQ(names, "");
  for (const int number : {0, 3, -1}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(title.GetFieldName(number), "");
  }
  EXPECT_EQ(title.GetFieldName(2), "lemma");
}

TEST(TitleFieldsTest, OnlyTheFirst32FieldsHaveBits) {
  CTitle title;
  // Each unknown name is appended and answered with its new bit, up to 1 << 31 for "f31".
  for (int i = 0; i < 32; ++i) EXPECT_EQ(title.GetFieldBitAdd("f" + std::to_string(i)), std::uint32_t{1} << i);
  // With 32 bits used up, a new name gets 0 and is not stored: the count stays 32 and its index is
  // 0. Names already present are still found.
  EXPECT_EQ(title.GetFieldBitAdd("new"), 0u);
  EXPECT_EQ(title.GetFieldCount(), 32);
  EXPECT_EQ(title.GetFieldIndex("new"), 0);
  EXPECT_EQ(title.GetFieldBitAdd("f31"), 0x80000000u);
  EXPECT_EQ(title.GetFieldBitAdd("f4"), 0x10u);

  // The stored list may hold more; the 33rd has a number but no bit, and a
  // mask names only the first 32.
  title.AppendFieldName("thirty-third");
  // An empty name is ignored, so the count below is 33 and not 34.
  title.AppendFieldName("");
  EXPECT_EQ(title.GetFieldCount(), 33);
  EXPECT_EQ(title.GetFieldIndex("thirty-third"), 33);
  EXPECT_EQ(title.GetFieldBit("thirty-third"), 0u);
  // Bit 0 therefore does not mean that a field is absent; only an index of 0 tells that.
  EXPECT_EQ(title.GetFieldBitAdd("thirty-third"), 0u);
  std::string names;
  EXPECT_EQ(title.GetFieldNames(0x1, names), 33);
  EXPECT_EQ(names, "f0");
  EXPECT_EQ(title.GetFieldName(33), "thirty-third");
}

TEST(TitleFieldsTest, FieldIndexTable) {
  CTitle title;
  WithFields(title, {"bible", "words-of-christ", "footnote"});
  const std::map<std::string, int> cases{{"bible", 1}, {"words-of-christ", 2}, {"footnote", 3}, {"gloss", 0}, {"", 0}};
  for (const auto& [name, index] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(title.GetFieldIndex(name), index);
  }
}

TEST(TitleDisplayLevelsTest, NumbersInOrderOfFirstRegistration) {
  CTitle title;
  // With false the call only looks a name up; with true it registers an unknown one under the next
  // number.
  EXPECT_EQ(title.GetDisplayLevel("chapter", false), -1);
  EXPECT_EQ(title.GetDisplayLevel("chapter", true), 0);
  EXPECT_EQ(title.GetDisplayLevel("verse", true), 1);
  EXPECT_EQ(title.GetDisplayLevel("chapter", true), 0);
  EXPECT_EQ(title.GetDisplayLevel("verse", false), 1);
  EXPECT_EQ(title.GetDisplayLevelCount(), 2);
  EXPECT_EQ(title.GetDisplayLevelName(1), "verse");
  EXPECT_EQ(title.GetDisplayLevelName(2), "");
  // Clearing also restarts the numbering: "verse" was 1 and becomes 0 when registered first.
  title.ClearDisplayLevels();
  EXPECT_EQ(title.GetDisplayLevel("verse", false), -1);
  EXPECT_EQ(title.GetDisplayLevel("verse", true), 0);
}

// Gives each test a title whose format list already holds one format without flags.
class TitleFormatsTest : public formattest::FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    auto list = std::make_unique<CFormatList>(96);
    list->FindOrAddFromRecord(Record(0), true);
    // The title owns the list from here on and the local pointer is null, so later additions go
    // through GetFormatList().
    title.SetFormatList(std::move(list));
  }

  // The records share one font and differ only in their flags.
  static FormatRecord Record(std::uint32_t flags) {
    FormatRecord record;
    record.font = Font();
    record.flags = flags;
    return record;
  }
  void AddFormat(std::uint32_t flags) { title.GetFormatList()->FindOrAddFromRecord(Record(flags), true); }

  std::vector<std::string> Fields() const {
    std::vector<std::string> names;
    for (int i = 1; i <= title.GetFieldCount(); ++i) names.push_back(title.GetFieldName(i));
    return names;
  }

  CTitle title;
};

TEST_F(TitleFormatsTest, StandardFieldsOfANonScriptureTitle) {
  // A first article above 0 is what brings in "footnote"; the second title, starting at 0, gets no
  // field at all.
  title.SetFirstArticle(4);
  title.AddStandardFields();
  EXPECT_EQ(Fields(), std::vector<std::string>{"footnote"});

  CTitle startsAtZero;
  startsAtZero.SetFirstArticle(0);
  startsAtZero.AddStandardFields();
  EXPECT_EQ(startsAtZero.GetFieldCount(), 0);
}

TEST_F(TitleFormatsTest, StandardFieldsOfScripture) {
  // Two formats carry the flag, yet "words-of-christ" must appear only once.
  AddFormat(CFormat::kWordsOfChristColor);
  AddFormat(CFormat::kWordsOfChristColor | CFormat::kBold);
  title.SetOptions(CTitle::kScriptureText);
  // Setting these two font maps is what adds "lemma" and "gloss"; the title named plain below has
  // neither map and lacks both fields.
  title.SetLemmaFontMap(&CUnicodeFontMap::Utf8Map());
  title.SetGlossFontMap(&CUnicodeFontMap::Utf8Map());
  title.SetFirstArticle(0);
  title.AddStandardFields();
  EXPECT_EQ(Fields(), (std::vector<std::string>{"bible", "words-of-christ", "lemma", "gloss"}));
  // Again: nothing is added twice.
  title.AddStandardFields();
  EXPECT_EQ(title.GetFieldCount(), 4);

  CTitle plain;
  plain.SetOptions(CTitle::kScriptureText);
  plain.SetFirstArticle(1);
  plain.AddStandardFields();
  EXPECT_EQ(plain.GetFieldName(1), "bible");
  EXPECT_EQ(plain.GetFieldName(2), "footnote");
  EXPECT_EQ(plain.GetFieldCount(), 2);

  // A title not opened yet: its formats are read from its file first.
  for (const std::uint32_t flags : {CFormat::kWordsOfChristColor, 0u}) {
    SCOPED_TRACE(flags);
    auto spec = title_testing::TitleWith({});
    // The flag has to be in the spec before Make builds the files, since the formats are read from
    // there.
    spec.ttbl->formats[0].flags = flags;
    auto files = title_testing::TitleFiles::Make(spec);
    CTitle& closed = *files->object;
    // Proves that no list exists beforehand, so the one found after AddStandardFields was loaded
    // by that call.
    ASSERT_EQ(closed.GetFormatList(), nullptr);
    closed.SetOptions(CTitle::kScriptureText);
    closed.AddStandardFields();
    ASSERT_NE(closed.GetFormatList(), nullptr);
    std::vector<std::string> names;
    for (int i = 1; i <= closed.GetFieldCount(); ++i) names.push_back(closed.GetFieldName(i));
    const std::vector<std::string> want =
        flags != 0 ? std::vector<std::string>{"bible", "words-of-christ"} : std::vector<std::string>{"bible"};
    EXPECT_EQ(names, want);
  }
}

TEST_F(TitleFormatsTest, RuntimeTextIsTheDefaultFormat) {
  CFormatList& list = *title.GetFormatList();
  // The default format does not come with the list; ResetNamedFormats creates it.
  EXPECT_EQ(title.GetNamedFormat("default"), nullptr);
  title.ResetNamedFormats();
  CFormat* runtime = title.GetNamedFormat("default");
  ASSERT_NE(runtime, nullptr);
  ASSERT_NE(runtime->GetFontObject(), nullptr);
  // The font record carries the name with a leading asterisk, while the font map is searched
  // without it and leads to the real face.
  EXPECT_EQ(FaceName(runtime->GetFontObject()->GetFontRecord()), "*Runtime Text");
  EXPECT_EQ(runtime->GetFlags(), 0u);
  EXPECT_EQ(runtime->GetLanguage(), 1033);
  const int entry = list.GetFontMap().Find("Runtime Text");
  ASSERT_GE(entry, 0);
  EXPECT_EQ(list.GetFontMap().GetAt(entry)->GetFace(), "Times New Roman");
  EXPECT_EQ(list.GetFontMap().GetAt(entry)->GetLoadedFace(), "Times New Roman");

  // Named formats: set, replace, reset.
  CFormat* first = list.GetFormat(0);
  title.SetNamedFormat("gloss", first);
  EXPECT_EQ(title.GetNamedFormat("gloss"), first);
  title.SetNamedFormat("gloss", runtime);
  EXPECT_EQ(title.GetNamedFormat("gloss"), runtime);
  // Both counts are taken before the second reset, to compare with those after it.
  const int names = list.GetFontMap().GetCount();
  const int formats = list.GetCount();
  title.ResetNamedFormats();
  EXPECT_EQ(title.GetNamedFormat("gloss"), nullptr);
  EXPECT_EQ(title.GetNamedFormat("default"), runtime);
  // A second reset finds the same format and adds no further name entry.
  EXPECT_EQ(list.GetFontMap().GetCount(), names);
  EXPECT_EQ(list.GetCount(), formats);
}

// With no format list there is nothing to hold a default format, so the reset must cope and leave
// the name unset.
TEST(TitleFormatsWithoutListTest, ResetLeavesNoFormats) {
  CTitle title;
  title.ResetNamedFormats();
  EXPECT_EQ(title.GetNamedFormat("default"), nullptr);
}

// A WordLink handler over a table, counting its answers.
class FakeWordLink : public IWordLinkDataTypes {
 public:
  bool FindDataType(std::u16string_view name, WordLinkDataTypeInfo& info) override {
    // Counted before the lookup, so questions about unknown names count too.
    ++asked;
    // The map is keyed by u16string and its default ordering takes no view, hence the temporary
    // string.
    const auto found = types.find(std::u16string(name));
    if (found == types.end()) return false;
    info = found->second;
    return true;
  }
  std::map<std::u16string, WordLinkDataTypeInfo> types;
  int asked = 0;
};

class DataTypeNameCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    hook.types[u"strongs+h"] = {true, unicode::ustring(u"#ff0000")};
    hook.types[u"bible"] = {true, unicode::ustring(u"hot")};
    hook.types[u"page"] = {false, unicode::ustring()};
    RegisterWordLinkDataTypes(&hook);
  }
  // The registered pointer refers to a fixture member, so it must be withdrawn before the fixture
  // is destroyed.
  void TearDown() override { RegisterWordLinkDataTypes(nullptr); }

  FakeWordLink hook;
  CTitle title;
};

TEST_F(DataTypeNameCacheTest, ColoursFromTheHandler) {
  struct Case {
    const char16_t* name;
    bool hyperlink;
    std::int32_t color;
  };
  // Colours are stored with red in the low byte: "#ff0000" becomes 0x0000FF. The word "hot" maps
  // to kHotColor, and both an empty colour and an unknown name give kNoColor.
  for (const Case& c : {Case{u"strongs+h", true, 0x0000FF}, Case{u"bible", true, kHotColor},
                        Case{u"page", false, kNoColor}, Case{u"unknown", false, kNoColor}}) {
    // The name's length serves as the trace; 9, 5, 4 and 7 are distinct, so it identifies the
    // case.
    SCOPED_TRACE(unicode::ustring(c.name).view().size());
    const CTitle::DataTypeNameInfo& info = title.GetDataTypeNameInfo(unicode::ustring(c.name));
    EXPECT_EQ(info.isHyperlink, c.hyperlink);
    EXPECT_EQ(info.color, c.color);
    EXPECT_EQ(title.IsHyperlinkDataType(unicode::ustring(c.name)), c.hyperlink);
  }
  // Once for the hyperlink flag and once for the colour, then cached.
  EXPECT_EQ(hook.asked, 8);
}

TEST_F(DataTypeNameCacheTest, CachedUntilRefreshed) {
  const unicode::ustring name(u"strongs+h");
  EXPECT_EQ(title.GetDataTypeNameInfo(name).color, 0x0000FF);
  // Changing the handler's answer must not show until a refresh is asked for; the refresh then
  // puts both questions again, taking the count from 2 to 4.
  hook.types[u"strongs+h"].textColor = unicode::ustring(u"#00ff00");
  EXPECT_EQ(title.GetDataTypeNameInfo(name).color, 0x0000FF);
  EXPECT_EQ(hook.asked, 2);
  EXPECT_EQ(title.GetDataTypeNameInfo(name, true).color, 0x00FF00);
  EXPECT_EQ(hook.asked, 4);
}

TEST(DataTypeNameCacheWithoutHookTest, NoNameHasADataType) {
  // Cleared explicitly, so the result does not depend on which tests ran earlier.
  RegisterWordLinkDataTypes(nullptr);
  CTitle title;
  const CTitle::DataTypeNameInfo& info = title.GetDataTypeNameInfo(unicode::ustring(u"strongs+h"));
  EXPECT_FALSE(info.isHyperlink);
  EXPECT_EQ(info.color, kNoColor);
}

TEST(TitleAccessorsTest, DataTypeManagerAndLanguage) {
  CTitle title;
  EXPECT_EQ(title.GetDataTypeManager(), nullptr);
  EXPECT_EQ(title.GetDataTypeLanguage(), nullptr);
  // Only stored, never called.
  auto* manager = reinterpret_cast<IQelDataTypeManager*>(std::uintptr_t{0x1000});
  char16_t tag[] = u"en";
  title.SetDataTypeManager(manager, tag);
  tag[0] = u'x';  // the title keeps its own copy
  EXPECT_EQ(title.GetDataTypeManager(), manager);
  // Has to stop the test on null, because building a string from a null pointer is undefined.
  ASSERT_NE(title.GetDataTypeLanguage(), nullptr);
  EXPECT_EQ(std::u16string(title.GetDataTypeLanguage()), u"en");
  title.SetDataTypeManager(nullptr, nullptr);
  EXPECT_EQ(title.GetDataTypeManager(), nullptr);
  EXPECT_EQ(title.GetDataTypeLanguage(), nullptr);
}

TEST(TitleAccessorsTest, IsBibleByOptionOrFlag) {
  struct Case {
    std::uint32_t options;
    bool flag;
    bool bible;
  };
  // Either option bit 0x2 or the flag is enough; another bit, such as 0x8, has no effect.
  for (const Case& c : {Case{0, false, false}, Case{0x2, false, true}, Case{0x8, false, false}, Case{0, true, true},
                        Case{0x2, true, true}}) {
    // Folds both inputs into one number that differs for each case: 0, 4, 16, 1 and 5.
    SCOPED_TRACE(c.options * 2 + (c.flag ? 1 : 0));
    CTitle title;
    title.SetOptions(c.options);
    title.SetHasBibleDataType(c.flag);
    EXPECT_EQ(title.IsBible(), c.bible);
  }
}

TEST(TitleAccessorsTest, StoredResourceId) {
  CTitle title;
  title.SetStoredResourceId(u"HVR:KJV");
  EXPECT_EQ(title.GetStoredResourceId().view(), u"HVR:KJV");
  title.SetStoredResourceId(u"");
  EXPECT_TRUE(title.GetStoredResourceId().empty());
  // Stores a real id first, so the empty result shows that null clears it and is not left over
  // from the step above.
  title.SetStoredResourceId(u"HVR:NIV");
  title.SetStoredResourceId(nullptr);
  EXPECT_TRUE(title.GetStoredResourceId().empty());
}

TEST(TitleAccessorsTest, NotificationTargetLogsThePortLine) {
  // The capture must be in place before the call that logs.
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  CTitle title;
  title.SetNotificationTarget(&title);
  EXPECT_NE(log.text().find("***  PORT: "), std::string::npos);
  EXPECT_NE(log.text().find("title_tables.cpp"), std::string::npos);
}

}  // namespace
}  // namespace titletables
