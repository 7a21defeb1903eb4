// The definition object: metadata by subtype, titles by language and type,
// root attributes and attached-file paths.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "core/xml/xml_dom.h"
#include "datatypes/manager/data_type_definitions.h"
#include "datatypes/manager/qel_data_type.h"
#include "diesel/xml/template_xml.h"
#include "support/data_type_library.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

using DataTypeManager::CDataTypeDefinitions;
using DataTypeManager::CQelDataType;

class QelDataTypeTest : public ::testing::Test {
 protected:
  // The library is written to disk before the definitions object is pointed at the file manager,
  // and every test gets a fresh temporary home. A test may therefore delete or add definition
  // files without disturbing the next one.
  QelDataTypeTest() {
    files_.setStamp(u"DataTypes", 1000);
    vestamar::test::writeDataTypeLibrary(home_.root() / "DataTypes", files_, 80);
    definitions_.SetFileManager(&files_);
  }

  // Makes a new object on each call, so nothing is remembered between two calls except what
  // definitions_ holds. Init is given the address of definitions_, so a returned object must not
  // outlive the fixture. Init's result is not looked at: an unknown name shows itself only when a
  // title is asked for.
  std::unique_ptr<CQelDataType> dataType(const std::u16string& name) {
    auto object = std::make_unique<CQelDataType>();
    object->Init(&definitions_, name);
    return object;
  }

  // The metadata element's first title text, or "(none)" with result 1.
  std::string metadataTitle(const std::u16string& name) {
    void* out = nullptr;
    // The out pointer carries an XmlElement although IID_IUnknown is passed, which is why it is
    // cast straight from void. The caller owns the element, and the unique_ptr deletes it on each
    // way out.
    const HRESULT hr = dataType(name)->GetMetadataElement(IID_IUnknown, &out);
    std::unique_ptr<XmlDom::XmlElement> element(static_cast<XmlDom::XmlElement*>(out));
    // Only S_FALSE together with a null element counts as "(none)". S_FALSE with an element, or
    // S_OK without one, falls through to "(failed)", so a broken pairing cannot pass as a plain
    // miss.
    if (hr == S_FALSE && element == nullptr) return "(none)";
    if (hr != S_OK || element == nullptr) return "(failed)";
    const XmlDom::XmlElement title = element->FindChildElement("title");
    const XmlDom::XmlElement alias = element->FindChildElement("alias");
    // An element without a title is read through its alias, so redirect-style entries can still
    // give a text to compare.
    return (title.IsNull() ? alias : title).GetText().chars();
  }

  // Copies the text into a string, so a null text and an empty one look alike here; tests that
  // need the difference use the holder's get() or the result code. When the call throws, *result
  // keeps the value the test gave it.
  std::u16string title(const std::u16string& name, const char16_t* language, const char16_t* type = nullptr,
                       bool sort = false, HRESULT* result = nullptr) {
    WideStrArrayHolder text;
    auto object = dataType(name);
    const HRESULT hr = sort ? object->GetSortTitle(language, type, text.receive())
                            : object->GetTitle(language, type, text.receive());
    if (result) *result = hr;
    return std::u16string(text.view());
  }

  vestamar::test::TempHome home_;
  vestamar::test::FakeFileManager files_;
  CDataTypeDefinitions definitions_;
};

// The part after "+" picks the metadata element. A subtype that matches none gives no element at
// all, even when the file has one without subtype.
TEST_F(QelDataTypeTest, MetadataElementIsChosenBySubtypeWithoutFallBack) {
  struct Case {
    std::u16string name;
    std::string title;
  };
  // The names with quotes and brackets must end as "(none)", the same as a subtype nobody defined,
  // and not as "(failed)": odd characters are a miss, not an error.
  const Case cases[] = {
      {u"strongs+h", "Hebrew Strong's Numbers"},
      {u"strongs+g", "Greek Strong's Numbers"},
      {u"vp", "Verse Picker"},
      // "vp" has only a metadata element without subtype.
      {u"vp+q", "(none)"},
      // Redirected to another entry of the same file.
      {u"redirect+x", "From the extra entry"},
      // A redirection back to an entry already read ends the search.
      {u"cycle+self", "(none)"},
      {u"cycle+loop", "(none)"},
      // A subtype is compared as text, never run as a query.
      {u"vp+h'] | //metadata[@subtype='g", "(none)"},
      {u"vp+']", "(none)"},
      {u"vp+\"", "(none)"},
  };
  for (const Case& c : cases) {
    // Copying char16_t to char one by one is enough for the trace, since the names in the table
    // are plain ASCII.
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    EXPECT_EQ(metadataTitle(c.name), c.title);
  }
}

TEST_F(QelDataTypeTest, TitleByLanguageListAndType) {
  struct Case {
    const char16_t* language;
    const char16_t* type;
    bool sort;
    std::u16string expected;
  };
  // The order of the language list decides, not the order in the file: "de en" gives the German
  // title although the first title of strongs+h is the English one, as the metadata test above
  // shows. With the list "de" the sort title equals the plain title, because only the English side
  // differs there.
  const Case cases[] = {
      {u"de en", nullptr, false, u"Strongs hebräische Nummern"},
      {u"en", nullptr, false, u"Hebrew Strong's Numbers"},
      {u"fr en-GB", nullptr, false, u"Hebrew Strong's Numbers"},
      // The sort title is sort-as where given, else the title.
      {u"en", nullptr, true, u"Strong's Hebrew"},
      {u"de", nullptr, true, u"Strongs hebräische Nummern"},
      // A typed title; a type with a quote selects nothing.
      {u"en", u"abbreviation", false, u"H"},
      {u"en", u"abbreviation'] | title[@xml:lang='de", false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language, c.language + std::char_traits<char16_t>::length(c.language)));
    // Starts as a failure so that S_OK proves the call set it. The row whose type selects nothing
    // also expects S_OK, because an absent typed title is an empty answer and not an error.
    HRESULT hr = E_FAIL;
    EXPECT_EQ(title(u"strongs+h", c.language, c.type, c.sort, &hr), c.expected);
    EXPECT_EQ(hr, S_OK);
  }
}

TEST_F(QelDataTypeTest, PlainTitlesGoThroughTheCacheAndTypedOnesBypassIt) {
  std::u16string cached, sortCached;
  // The typed request comes first on purpose. The cache is looked up by name and language list,
  // with no place for the type, so a stored "H" would later be handed out as the plain title.
  EXPECT_EQ(title(u"strongs+h", u"en", u"abbreviation"), u"H");
  EXPECT_FALSE(definitions_.GetCachedTitles(u"strongs+h", u"en", &cached, &sortCached));

  EXPECT_EQ(title(u"strongs+h", u"de en"), u"Strongs hebräische Nummern");
  // The key is the whole list as written, "de en", and not the language that was found. One
  // request for the plain title stores the sort title beside it.
  ASSERT_TRUE(definitions_.GetCachedTitles(u"strongs+h", u"de en", &cached, &sortCached));
  EXPECT_EQ(sortCached, u"Strongs hebräische Nummern");

  // A cached title answers without the file: once cached, removing the
  // definition does not change the answer for that language list.
  std::filesystem::remove(home_.root() / "DataTypes" / "strongs.dtp");
  EXPECT_EQ(title(u"strongs+h", u"de en"), u"Strongs hebräische Nummern");
  HRESULT hr = S_OK;
  // The list "en" was asked for only with a type, so it was never cached. It needs the file that
  // has just been removed, and the call throws.
  EXPECT_ANY_THROW(title(u"strongs+h", u"en", nullptr, false, &hr));

  // A type that names no title gives an empty text, and succeeds.
  HRESULT typed = E_FAIL;
  EXPECT_EQ(title(u"vp", u"", u"none", false, &typed), u"");
  EXPECT_EQ(typed, S_OK);
  EXPECT_EQ(title(u"vp", u"he"), u"Verse Picker") << "the first title when no language fits";
}

TEST_F(QelDataTypeTest, MissingMetadataGivesResultOneAndNull) {
  HRESULT hr = S_OK;
  WideStrArrayHolder text;
  EXPECT_EQ(dataType(u"vp+q")->GetTitle(u"en", nullptr, text.receive()), S_FALSE);
  // The holder's pointer is checked as well as the result code, since only a null pointer tells
  // "no metadata" apart from an empty title.
  EXPECT_EQ(text.get(), nullptr);
  EXPECT_EQ(title(u"cycle+self", u"en", nullptr, false, &hr), u"");
  EXPECT_EQ(hr, S_FALSE);
  // A name no definition knows does not succeed, nor does a subtype whose
  // type has no entry of its own.
  EXPECT_ANY_THROW(title(u"unknown", u"en"));
  EXPECT_ANY_THROW(title(u"strongs+q", u"en"));
}

TEST_F(QelDataTypeTest, RootAttributes) {
  auto strongs = dataType(u"strongs+h");
  std::int32_t version = 0;
  EXPECT_EQ(strongs->GetVersion(&version), S_OK);
  // The version is in seconds since 1970: midnight of that day is 1141516800, and 14 hours 20
  // minutes add 51600.
  EXPECT_EQ(version, 1141568400);  // 2006-03-05T14:20:00Z

  WideStrArrayHolder text;
  EXPECT_EQ(strongs->GetGuid(text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"{5C2B}");
  EXPECT_EQ(strongs->GetCreator(text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"Test Press");
  // The holder still had "Test Press" from the call before, so the null below shows that a missing
  // attribute leaves no old text.
  EXPECT_EQ(strongs->GetOwnerName(text.receive()), S_FALSE);
  EXPECT_EQ(text.get(), nullptr);
  EXPECT_EQ(strongs->GetName(text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"strongs+h");

  auto vp = dataType(u"vp");
  // A guid answers S_OK with an empty text here, while an absent creator answers S_FALSE with
  // null. S_OK from GetGuid therefore does not promise a non-empty text.
  EXPECT_EQ(vp->GetGuid(text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"");
  EXPECT_EQ(vp->GetCreator(text.receive()), S_FALSE);
  EXPECT_EQ(text.get(), nullptr);
  // version still holds the number read from strongs+h, so the zero below proves that it is reset
  // when there is no version.
  EXPECT_EQ(vp->GetVersion(&version), S_FALSE);
  EXPECT_EQ(version, 0);
}

TEST_F(QelDataTypeTest, BaggageKindsAndPaths) {
  const auto folder = home_.root() / "baggage";
  vestamar::test::writeFile(folder / "file.txt", "x");
  const std::u16string folderText = u"" + std::u16string(folder.u16string()) + u"/";
  const std::u16string fileText = folder.u16string() + u"/file.txt";
  auto object = dataType(u"vp");

  struct KindCase {
    std::u16string path;
    std::int32_t kind;
  };
  // Two leading slashes or backslashes, or a colon, mark a path as external by its text alone. The
  // others are decided by what is on disk, and a path with nothing behind it is still S_OK, with
  // kBaggageNone.
  for (const KindCase& c : {KindCase{u"//server/share", kBaggageExternal}, KindCase{u"\\\\server", kBaggageExternal},
                            KindCase{u"http:x", kBaggageExternal}, KindCase{folderText, kBaggageFolder},
                            KindCase{fileText, kBaggageFile}, KindCase{folderText + u"missing", kBaggageNone}}) {
    std::int32_t kind = -1;
    EXPECT_EQ(object->GetBaggageType(c.path.c_str(), &kind), S_OK);
    EXPECT_EQ(kind, c.kind);
  }

  WideStrArrayHolder path;
  // When the base names a file, its last part is replaced: "file.txt" gives way to "other.txt" in
  // the same folder.
  EXPECT_EQ(object->GetBaggagePath(fileText.c_str(), u"other.txt", path.receive()), S_OK);
  EXPECT_EQ(path.view(), folderText + u"other.txt");
  const std::u16string bare = folder.u16string();
  // A folder must end in a slash to act as one: ".../baggage" and "x" join to ".../baggagex".
  EXPECT_EQ(object->GetBaggagePath(bare.c_str(), u"x", path.receive()), S_OK);
  EXPECT_EQ(path.view(), bare + u"x") << "no separator is inserted";
  EXPECT_EQ(object->GetBaggagePath(u"/no/such/base", u"x", path.receive()), S_OK);
  // A base that does not exist gives an allocated empty text, not null, unlike the missing
  // attributes above.
  ASSERT_NE(path.get(), nullptr);
  EXPECT_EQ(path.view(), u"");
}

TEST_F(QelDataTypeTest, ScriptTwinAndObjects) {
  auto object = dataType(u"strongs+h");
  IUnknown* parent = nullptr;
  EXPECT_EQ(object->Parent(&parent), E_GENERALFAILURE);
  EXPECT_EQ(parent, nullptr);

  WideStrArrayHolder text;
  EXPECT_EQ(object->Title(u"en", nullptr, text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"Hebrew Strong's Numbers");
  // The script method turns the exception that GetTitle throws for an unknown name into S_FALSE,
  // so no exception reaches a script.
  EXPECT_EQ(dataType(u"unknown")->Title(u"en", nullptr, text.receive()), S_FALSE);

  DIQelMetadata* metadata = nullptr;
  ASSERT_EQ(object->Metadata(&metadata), S_OK);
  // Objects handed out here are deleted by their one holder and not reference counted, so the raw
  // pointer is valid only while this holder lives.
  std::unique_ptr<IUnknown> ownedMetadata(metadata);
  EXPECT_EQ(metadata->Name(text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"strongs+h");
  EXPECT_EQ(metadata->Version(text.receive()), S_OK);
  // Version on the metadata object is a text of its own, not the seconds that GetVersion gives for
  // the root.
  EXPECT_EQ(text.view(), u"2006");

  DIQelBaggage* baggage = nullptr;
  ASSERT_EQ(object->Baggage(&baggage), S_OK);
  std::unique_ptr<IUnknown> ownedBaggage(baggage);
  std::int32_t kind = -1;
  EXPECT_EQ(baggage->BaggageType(u"a:b", &kind), S_OK);
  EXPECT_EQ(kind, kBaggageExternal);
}

}  // namespace
