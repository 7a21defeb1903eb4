// Citation format files, the collection of installed formats and the
// renderer, over a fake file manager and over the real one.
#include "core/interfaces/citation_formats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/log/assertion.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "library/filemanager/qel_file_manager.h"
#include "support/data_file_tree.h"
#include "support/data_type_file_writer.h"
#include "support/fake_file_manager.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "tools/citations/citation_diesel_parser.h"
#include "tools/citations/qel_citation_format.h"
#include "tools/citations/qel_citation_formats.h"
#include "tools/citations/qel_citation_renderer.h"

namespace citation_formats_test {

using CitationFormats::CQelCitationFormat;
using CitationFormats::CQelCitationFormats;
using CitationFormats::CQelCitationRenderer;
using unicode::ustring;
using vestamar::test::FakeFileManager;

// Files are listed and stamped under this category, and the collection takes its formats from it.
constexpr char16_t kCategory[] = u"CitationFormats";

// Indented templates, the first of them the fallback of every style; a
// style with both kinds of quotation mark; titles in two languages.
constexpr const char* kChicago = R"(<citation-format owner="Vestamar" creator="Tester"
    version="2006-05-01T00:00:00Z" guid="G-1" name="not the catalogue name">
  <metadata>
    <title xml:lang="en" sort-as="Chicago">The Chicago Style</title>
    <title xml:lang="de" sort-as="Chicago DE">Chicago-Stil</title>
    <title xml:lang="fr">Style de Chicago</title>
  </metadata>
  <implementation style="bibliographic">
      $(Field,au,reversefirst). &lt;i&gt;$(Field,bt)&lt;/i&gt;.$(Newline)
      $(Field,pl): $(Field,pr), $(Field,yr), $(Field,pg,diffdigitsmin2).
  </implementation>
  <implementation style="note">
      $(Field,au)
      $(Field,yr)
  </implementation>
  <implementation style="a&quot;b'c">both</implementation>
  <implementation style="literal">[$(Field,au)|$(Field,yr)]</implementation>
  <implementation style="broken">$(Field,au</implementation>
</citation-format>)";

// Has no attributes, no metadata and no implementation, so it drives the paths where something is
// missing from an otherwise readable document.
constexpr const char* kBare = "<citation-format><other/></citation-format>";

// A null pointer is spelled out, so that it can be told from an empty text in a failed comparison.
std::string Text(const char16_t* text) { return text ? UnicodeRangeToUTF8(std::u16string_view(text)) : "(null)"; }
std::string Text(const ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// Takes over a handed-out text.
std::string Take(char16_t* text) {
  // Ownership is taken before the text is read, so the array is freed on the way out, after the
  // UTF-8 copy has been made. A null pointer is fine here too and gives "(null)".
  std::unique_ptr<char16_t[]> owned(text);
  return Text(text);
}

// Answers a null element if the text does not parse. The local document handle ends here, so
// callers depend on the element being usable without it.
XmlDom::XmlElement ParseRoot(const std::string& xml) {
  const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  return document.IsNull() ? XmlDom::XmlElement() : document.GetDocumentElement();
}

template <class T>
std::unique_ptr<T> Owned(void* object) {
  // A cast from void* adjusts nothing, so T must be the type the pointer was handed out as; for
  // another base of the same object the address could be wrong.
  return std::unique_ptr<T>(static_cast<T*>(object));
}

class CitationFormatsTest : public testing::Test {
 protected:
  // Writes the file and lists it with the fake manager. The collection does not see it until it
  // reads the category again, so tests call this before SetFileManager or move the stamp on
  // afterwards.
  std::filesystem::path AddFormat(const std::u16string& name, const std::string& fileName, const char* xml) {
    const std::filesystem::path path = home_.root() / "formats" / fileName;
    vestamar::test::writeFile(path, vestamar::test::writeLibraryDataFile(xml));
    files_.addFile(kCategory, name, path.string());
    return path;
  }

  // The pointer comes out as IQelCitationFormat, so it is cast to that first and only then to the
  // concrete class. A name that is not listed succeeds with null, which ends up as a null result
  // here.
  std::unique_ptr<CQelCitationFormat> Open(const char16_t* name) {
    void* format = nullptr;
    EXPECT_EQ(formats_.GetFormat(name, IID_IQelCitationFormat, &format), S_OK);
    return std::unique_ptr<CQelCitationFormat>(
        dynamic_cast<CQelCitationFormat*>(Owned<IQelCitationFormat>(format).release()));
  }

  // Takes the same two casting steps as Open, since the renderer is also handed out as an
  // interface pointer.
  std::unique_ptr<CQelCitationRenderer> RendererOf(CQelCitationFormat& format) {
    void* renderer = nullptr;
    EXPECT_EQ(format.OpenRenderer(IID_IQelCitationRenderer, &renderer), S_OK);
    return std::unique_ptr<CQelCitationRenderer>(
        dynamic_cast<CQelCitationRenderer*>(Owned<IQelCitationRenderer>(renderer).release()));
  }

  void Install() {
    AddFormat(u"Chicago", "chicago.qelcit", kChicago);
    AddFormat(u"Bare", "bare.qelcit", kBare);
    // The stamp is set before the collection first reads the category; a later reading with the
    // same stamp would leave the list alone.
    files_.setStamp(kCategory, 1146441600);
    ASSERT_EQ(formats_.SetFileManager(static_cast<IQelFileManager*>(&files_)), S_OK);
  }

  vestamar::test::TempHome home_;
  FakeFileManager files_;
  CQelCitationFormats formats_;
};

TEST_F(CitationFormatsTest, TemplatesByStyleJoinTheirLinesAndFallBackToTheFirst) {
  Install();
  const auto format = Open(u"Chicago");
  ASSERT_NE(format, nullptr);
  // The line breaks and indentation of the document are gone and the lines are joined with nothing
  // between them. The visible line break comes from the $(Newline) call, which is still unexpanded
  // at this point.
  const std::string bibliographic =
      "$(Field,au,reversefirst). <i>$(Field,bt)</i>.$(Newline)$(Field,pl): $(Field,pr), $(Field,yr), "
      "$(Field,pg,diffdigitsmin2).";
  const struct {
    const char16_t* style;
    std::string expected;
  } cases[] = {
      {u"bibliographic", bibliographic},
      {u"note", "$(Field,au)$(Field,yr)"},  // no blank between the joined calls
      {u"a\"b'c", "both"},
      {u"Note", bibliographic},  // styles compare with letter case
      {u"missing", bibliographic},
      {nullptr, bibliographic},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(format->GetTemplate(c.style)), c.expected) << Text(c.style);
  // Addresses are compared and not texts: GetTemplate answers a reference, and two calls for the
  // same missing style must give the same stored object.
  EXPECT_EQ(&format->GetTemplate(u"missing"), &format->GetTemplate(u"missing")) << "the fallback is cached";

  const auto bare = Open(u"Bare");
  // There is no first implementation to fall back to, so the template is empty.
  EXPECT_EQ(Text(bare->GetTemplate(u"bibliographic")), "");
}

TEST_F(CitationFormatsTest, DescriptiveDataAndMissingAttributes) {
  Install();
  const auto format = Open(u"Chicago");
  char16_t* text = nullptr;
  ASSERT_EQ(format->GetName(&text), S_OK);
  EXPECT_EQ(Take(text), "Chicago") << "the catalogue's name, not the document's";
  ASSERT_EQ(format->GetGuid(&text), S_OK);
  EXPECT_EQ(Take(text), "G-1");
  ASSERT_EQ(format->GetCreator(&text), S_OK);
  EXPECT_EQ(Take(text), "Tester");
  ASSERT_EQ(format->GetOwnerName(&text), S_OK);
  EXPECT_EQ(Take(text), "Vestamar");
  std::int32_t version = 0;
  EXPECT_EQ(format->GetVersion(&version), S_OK);
  // The version attribute 2006-05-01T00:00:00Z read as seconds since 1970.
  EXPECT_EQ(version, 1146441600);
  void* element = nullptr;
  ASSERT_EQ(format->GetMetadataElement(IID_IUnknown, &element), S_OK);
  const auto metadata = Owned<XmlDom::XmlElement>(element);
  ASSERT_NE(metadata, nullptr);
  EXPECT_TRUE(metadata->GetNodeName() == "metadata");

  const auto bare = Open(u"Bare");
  // An invalid non-null value, so the check below shows that a failing getter clears the pointer.
  text = reinterpret_cast<char16_t*>(1);
  EXPECT_EQ(bare->GetGuid(&text), E_FAIL);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(bare->GetCreator(&text), E_FAIL);
  EXPECT_EQ(bare->GetOwnerName(&text), E_FAIL);
  EXPECT_EQ(bare->GetVersion(&version), E_FAIL);
  // Missing metadata is not an error, unlike the missing attributes above: the call succeeds and
  // sets the pointer to null.
  element = &version;
  EXPECT_EQ(bare->GetMetadataElement(IID_IUnknown, &element), S_OK);
  EXPECT_EQ(element, nullptr);
  ASSERT_EQ(bare->GetTitle(u"en", &text), S_OK);
  EXPECT_EQ(Take(text), "") << "no title element";
  // The two title calls differ when no title exists: GetTitle succeeds with an empty text, while
  // the sort title fails.
  EXPECT_EQ(bare->GetSortTitle(u"en", &text), E_FAIL);
}

TEST_F(CitationFormatsTest, TitlesByLanguageAndTheTitleCache) {
  Install();
  const auto format = Open(u"Chicago");
  char16_t* text = nullptr;
  const struct {
    const char16_t* language;
    const char* title;
    const char* sortTitle;  // null: the chosen title has no "sort-as"
  } cases[] = {
      {u"en", "The Chicago Style", "Chicago"},
      {u"de", "Chicago-Stil", "Chicago DE"},
      {u"de-CH en", "Chicago-Stil", "Chicago DE"},
      {u"fr", "Style de Chicago", nullptr},
  };
  // For "de-CH en" no title matches the region, yet German is still preferred to the English one
  // that comes later in the list. The French title has no sort text, and the call fails instead of
  // falling back to the title itself.
  for (const auto& c : cases) {
    ASSERT_EQ(format->GetTitle(c.language, &text), S_OK);
    EXPECT_EQ(Take(text), c.title) << Text(c.language);
    const HRESULT hr = format->GetSortTitle(c.language, &text);
    if (c.sortTitle == nullptr) {
      EXPECT_EQ(hr, E_FAIL);
    } else {
      ASSERT_EQ(hr, S_OK);
      EXPECT_EQ(Take(text), c.sortTitle);
    }
  }

  // The cache holds one language per name: the answer for the same language
  // comes from it, another language replaces it.
  ustring cached;
  // The loop ended with French, so this call first brings "en" back into the cache.
  ASSERT_EQ(format->GetTitle(u"en", &text), S_OK);
  Take(text);
  // The planted text differs from the one in the document, so the next answer shows where it came
  // from.
  formats_.SetCachedTitle(u"Chicago", u"en", u"From the cache");
  ASSERT_EQ(format->GetTitle(u"en", &text), S_OK);
  EXPECT_EQ(Take(text), "From the cache");
  // Asking for German misses the English entry, reads the document and takes over the single
  // place, after which "en" is no longer found.
  ASSERT_EQ(format->GetTitle(u"de", &text), S_OK);
  EXPECT_EQ(Take(text), "Chicago-Stil");
  EXPECT_FALSE(formats_.GetCachedTitle(u"Chicago", u"en", cached));
  EXPECT_TRUE(formats_.GetCachedTitle(u"Chicago", u"de", cached));
  formats_.SetCachedTitle(u"Unknown", u"en", u"x");
  EXPECT_FALSE(formats_.GetCachedTitle(u"Unknown", u"en", cached)) << "only listed names are cached";
}

TEST_F(CitationFormatsTest, BaggageKindsAndPaths) {
  Install();
  const auto format = Open(u"Chicago");
  const std::filesystem::path folder = home_.root() / "formats";
  const std::string file = (folder / "chicago.qelcit").string();
  const std::string missing = (folder / "none").string();
  const struct {
    std::string path;
    std::int32_t kind;
  } kinds[] = {{"//x", 3}, {"//nowhere/at/all", 3}, {file, 1}, {folder.string(), 2}, {missing, 0}};
  // The kinds are 1 for a file, 2 for a folder, 3 for a path starting with two slashes and 0 for
  // nothing found. "//nowhere/at/all" gives 3 although no such path was made, so the prefix
  // decides.
  for (const auto& c : kinds) {
    // Starts at a value that is none of the four kinds, so a call that writes nothing is noticed.
    std::int32_t kind = -1;
    const ustring path = UTF8ToUString(c.path.data(), c.path.size());
    ASSERT_EQ(format->GetBaggageType(path.c_str(), &kind), S_OK);
    EXPECT_EQ(kind, c.kind) << c.path;
  }
  const struct {
    std::string base;
    std::string expected;
  } paths[] = {
      {file, folder.string() + "/pic.png"}, {folder.string() + "/", folder.string() + "/pic.png"}, {missing, ""}};
  // A file as base stands for its folder, and a folder's trailing slash is not doubled. A missing
  // base still succeeds but gives an empty text. The picture itself is not created, so its
  // existence plays no part.
  for (const auto& c : paths) {
    char16_t* resolved = nullptr;
    const ustring base = UTF8ToUString(c.base.data(), c.base.size());
    ASSERT_EQ(format->GetBaggagePath(base.c_str(), u"pic.png", &resolved), S_OK);
    EXPECT_EQ(Take(resolved), c.expected) << c.base;
  }
}

TEST_F(CitationFormatsTest, AFormatWithoutADocumentFailsEveryOperation) {
  // Created by its class id, the object has no document behind it.
  std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), CLSID_CitationFormats_QelCitationFormat));
  auto* format = dynamic_cast<CQelCitationFormat*>(object.get());
  ASSERT_NE(format, nullptr);
  char16_t* text = nullptr;
  std::int32_t kind = 0;
  void* out = nullptr;
  EXPECT_EQ(format->GetName(&text), E_FAIL);
  EXPECT_EQ(format->GetTitle(u"en", &text), E_FAIL);
  EXPECT_EQ(format->GetSortTitle(u"en", &text), E_FAIL);
  // Fails even for a path whose kind would otherwise follow from its first two characters.
  EXPECT_EQ(format->GetBaggageType(u"//x", &kind), E_FAIL);
  EXPECT_EQ(format->OpenRenderer(IID_IQelCitationRenderer, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
}

TEST_F(CitationFormatsTest, CollectionListsFormatsByName) {
  // Starts at 7 so that the zero has to come from the call.
  std::uint32_t count = 7;
  ASSERT_EQ(formats_.GetCount(&count), S_OK);
  EXPECT_EQ(count, 0u) << "before SetFileManager";

  AddFormat(u"b", "b1.qelcit", kBare);
  AddFormat(u"a", "a.qelcit", kBare);
  AddFormat(u"B", "upper.qelcit", kChicago);
  // Uses the name "b" a second time with another file. Its path is kept, to show below which of
  // the two was listed.
  const std::filesystem::path later = AddFormat(u"b", "b2.qelcit", kChicago);
  files_.setStamp(kCategory, 1146441600);
  ASSERT_EQ(formats_.SetFileManager(static_cast<IQelFileManager*>(&files_)), S_OK);
  ASSERT_EQ(formats_.GetCount(&count), S_OK);
  EXPECT_EQ(count, 3u) << "a duplicate name is listed once";
  EXPECT_EQ(Text(formats_.GetPath(u"b")), later.string()) << "the later file of a name wins";

  // Upper case sorts before lower case: B is 0x42, a is 0x61 and b is 0x62. "B" and "b" are thus
  // two names and not duplicates.
  const char* order[] = {"B", "a", "b"};  // by 16-bit units
  for (std::uint32_t i = 0; i < 3; ++i) {
    void* format = nullptr;
    // Asked for through another interface than the one used elsewhere, so the pointer has to be
    // taken over as exactly that type.
    ASSERT_EQ(formats_.GetFormatAt(i, IID_IQelHasMetadata, &format), S_OK);
    const auto metadata = Owned<IQelHasMetadata>(format);
    ASSERT_NE(metadata, nullptr);
    char16_t* name = nullptr;
    ASSERT_EQ(metadata->GetName(&name), S_OK);
    EXPECT_EQ(Take(name), order[i]);
  }

  // Points at something first, so the null below proves the call wrote it. A position past the end
  // and an unknown name are answers without an object, not errors.
  void* format = &count;
  EXPECT_EQ(formats_.GetFormatAt(3, IID_IQelCitationFormat, &format), S_OK);
  EXPECT_EQ(format, nullptr);
  format = &count;
  EXPECT_EQ(formats_.GetFormat(u"unknown", IID_IQelCitationFormat, &format), S_OK);
  EXPECT_EQ(format, nullptr);
  EXPECT_EQ(formats_.GetFormat(u"a", IID_IQelFileManager, &format), E_FAIL) << "an interface it lacks";

  // The script twin's Item: by name, by position, nothing for the rest.
  const struct {
    ScriptTaggedValue index;
    const char* name;  // null: no format
  } items[] = {{ScriptTaggedValue::Text(u"b"), "b"},
               {ScriptTaggedValue::Integer(0), "B"},
               {ScriptTaggedValue::Text(u"zz"), nullptr},
               {ScriptTaggedValue::Integer(9), nullptr},
               {ScriptTaggedValue::Integer(-1), nullptr}};
  for (const auto& c : items) {
    DIQelCitationFormat* item = nullptr;
    // A miss succeeds with null for a name and for a position alike. Position -1 must be turned
    // down as well and not wrap round to a large index or count from the end.
    ASSERT_EQ(formats_.Item(c.index, &item), S_OK);
    std::unique_ptr<DIQelCitationFormat> owned(item);
    if (c.name == nullptr) {
      EXPECT_EQ(item, nullptr);
      continue;
    }
    ASSERT_NE(item, nullptr);
    char16_t* name = nullptr;
    ASSERT_EQ(item->Name(&name), S_OK);
    EXPECT_EQ(Take(name), c.name);
  }

  EXPECT_EQ(formats_.EnumFormats(&format), -1);
  EXPECT_EQ(formats_.NewEnum(&format), -1);
  EXPECT_EQ(formats_.GetAgent(IID_IUnknown, &format), -1);
  void* answer = nullptr;
  EXPECT_EQ(formats_.QueryInterface(IID_IQelCycleChild, &answer), S_OK);
  // The collection does not pass for one of its formats: their interface is refused.
  EXPECT_EQ(formats_.QueryInterface(IID_IQelCitationFormat, &answer), E_NOINTERFACE);
}

TEST_F(CitationFormatsTest, ChangeTimeAndFileManagerFailures) {
  Install();
  char16_t* text = nullptr;
  // The text is the category's stamp written as a date; 1146441600 falls on 2006-05-01.
  ASSERT_EQ(formats_.LastChangeText(&text), S_OK);
  EXPECT_EQ(Take(text), "2006-05-01");

  // A format installed later is seen once the category time moves on.
  AddFormat(u"Later", "later.qelcit", kBare);
  std::uint32_t count = 0;
  std::int32_t time = 0;
  // GetChangeTime compares the category's stamp with the one last read, so it is called before
  // each count here. "Later" is already listed with the manager, but with an unmoved stamp the two
  // formats stay as they were.
  ASSERT_EQ(formats_.GetChangeTime(&time), S_OK);
  formats_.GetCount(&count);
  EXPECT_EQ(count, 2u) << "same stamp: the list stays";
  files_.setStamp(kCategory, 1172966400);
  // The moved stamp makes the collection read the category again, which brings in the third
  // format.
  ASSERT_EQ(formats_.GetChangeTime(&time), S_OK);
  EXPECT_EQ(time, 1172966400);
  formats_.GetCount(&count);
  EXPECT_EQ(count, 3u);

  // Failures of the file manager keep the list.
  files_.failStamp(E_FAIL);
  EXPECT_EQ(formats_.GetChangeTime(&time), E_FAIL);
  EXPECT_EQ(formats_.LastChangeText(&text), E_FAIL);
  // Setting the same manager again fails on the stamp, and the count below shows that the old list
  // survives the failed call.
  EXPECT_EQ(formats_.SetFileManager(static_cast<IQelFileManager*>(&files_)), E_FAIL);
  formats_.GetCount(&count);
  EXPECT_EQ(count, 3u);
  // The stamp failure is lifted first, so that Refresh gets as far as fetching the files and fails
  // there.
  files_.failStamp(0);
  files_.failGetFiles(E_FAIL);
  EXPECT_EQ(formats_.Refresh(), E_FAIL);
  formats_.GetCount(&count);
  EXPECT_EQ(count, 3u);

  // An object that is no file manager empties the list.
  CQelCitationFormats other;
  // Fails like the calls above but with another effect: the object lacks the file manager
  // interface, so the formats read earlier are dropped.
  EXPECT_EQ(formats_.SetFileManager(static_cast<IQelCitationFormats*>(&other)), E_FAIL);
  formats_.GetCount(&count);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(formats_.SetFileManager(nullptr), E_FAIL);
}

// The handler is a plain function pointer and can carry no state, so the list it writes to is
// reached through this global. It must be set for as long as the handler is installed.
std::vector<std::string>* g_reported = nullptr;
void RecordAssertion(AssertionInfo& info) { g_reported->push_back(info.expression); }

// Replaces the assertion handler for the length of a scope and collects the reported expressions.
// Since it goes through one global, two of these must not be alive at the same time.
class ReportedAssertions {
 public:
  ReportedAssertions() : previous_(g_assertionHandler) {
    // The list is set before the handler goes in, and the destructor works the other way round, so
    // the handler is never installed without a list to write to.
    g_reported = &reported;
    g_assertionHandler = &RecordAssertion;
  }
  ~ReportedAssertions() {
    g_assertionHandler = previous_;
    g_reported = nullptr;
  }
  std::vector<std::string> reported;

 private:
  AssertionHandler previous_;
};

std::string Render(IQelCitationRenderer& renderer, const char16_t* style) {
  // Starts as an invalid non-null value. If a failing render leaves it standing, " with text" is
  // added to the answer and the comparison fails; the pointer is not freed in that case.
  char16_t* text = reinterpret_cast<char16_t*>(1);
  const HRESULT hr = renderer.Render(style, &text);
  if (hr != S_OK) return "failed " + std::to_string(hr) + (text == nullptr ? "" : " with text");
  return Take(text);
}

TEST_F(CitationFormatsTest, RendererLoadsFieldsAndRendersStyles) {
  Install();
  const auto format = Open(u"Chicago");
  auto renderer = RendererOf(*format);
  ASSERT_NE(renderer, nullptr);

  XmlDom::XmlElement data =
      ParseRoot(R"(<citation-data><field name="au">First, A.</field><field name="yr"> 1998 </field>)"
                R"(<field>no name</field><field name="au">Second, B.</field></citation-data>)");
  // The data names "au" twice and has one field without a name, which is skipped. Its root has no
  // xml:lang, so the language falls back to "en".
  ASSERT_EQ(renderer->Load(&data), S_OK);
  EXPECT_EQ(Text(renderer->Language()), "en");
  EXPECT_EQ(Render(*renderer, u"literal"), "[Second, B.|1998]") << "the later field wins, text trimmed";
  EXPECT_EQ(Render(*renderer, u"note"), "Second, B.1998");

  // Dropping the fields keeps the renderer bound to its format: the template still renders, with
  // empty fields.
  ASSERT_EQ(renderer->Clear(), S_OK);
  EXPECT_EQ(Render(*renderer, u"literal"), "[|]");

  {
    // Kept in its own block so that the usual handler is back before the calls that follow.
    ReportedAssertions assertions;
    data = ParseRoot(R"(<other xml:lang="de"><field name="yr">2001</field></other>)");
    // The unexpected root name is reported but does not fail the load. Its language replaces "en",
    // and the year is the one field present.
    ASSERT_EQ(renderer->Load(&data), S_OK);
    EXPECT_EQ(assertions.reported.size(), 1u) << "a root of another name is reported";
    EXPECT_EQ(Text(renderer->Language()), "de");
    EXPECT_EQ(Render(*renderer, u"literal"), "[|2001]") << "and its fields are read";
  }
  EXPECT_EQ(renderer->Load(nullptr), E_FAIL);

  // A template without an implementation is reported and renders empty.
  const auto bare = Open(u"Bare");
  auto bareRenderer = RendererOf(*bare);
  {
    ReportedAssertions assertions;
    EXPECT_EQ(Render(*bareRenderer, u"bibliographic"), "");
    // The handler records and returns, so the render carries on after the report and succeeds with
    // an empty text, not a failure.
    EXPECT_EQ(assertions.reported, std::vector<std::string>{"!strImplementation.empty()"});
  }

  std::unique_ptr<IUnknown> byProgId(CreateObjectByName(GetClassRegistry(), CLSID_CitationFormats_QelCitationRenderer));
  auto* loose = dynamic_cast<IQelCitationRenderer*>(byProgId.get());
  ASSERT_NE(loose, nullptr);
  // A renderer made by its class id belongs to no format and so has no template to work with.
  EXPECT_EQ(Render(*loose, u"bibliographic"), "failed " + std::to_string(E_FAIL));
}

TEST_F(CitationFormatsTest, ADieselErrorFailsTheRenderAndUnbindsTheParser) {
  Install();
  const auto format = Open(u"Chicago");
  XmlDom::XmlElement data = ParseRoot(R"(<citation-data><field name="au">A</field></citation-data>)");
  {
    // Declared in an inner block so that this renderer is destroyed before the next one is opened
    // on the same format.
    auto failing = RendererOf(*format);
    ASSERT_EQ(failing->Load(&data), S_OK);
    // The template's field call has no closing bracket, which the parser turns into an error; the
    // render answers E_FAIL and clears the text.
    EXPECT_EQ(Render(*failing, u"broken"), "failed " + std::to_string(E_FAIL));
    // The parser belongs to the format and is shared by its renderers. If the failed render left
    // itself bound, the parser would go on pointing at a renderer that ends with this block.
    EXPECT_EQ(format->GetParser().GetRenderer(), nullptr);
  }
  // The failed renderer is gone; another one of the same format works.
  auto next = RendererOf(*format);
  ASSERT_EQ(next->Load(&data), S_OK);
  EXPECT_EQ(Render(*next, u"literal"), "[A|]");

  // A template that spends the expansion budget fails the same way.
  format->GetParser().GetBudget().SetLimits(1, 1 << 20);
  // The same style rendered well just above, so the failure comes from the lowered limit and not
  // from the template or the data.
  EXPECT_EQ(Render(*next, u"literal"), "failed " + std::to_string(E_FAIL));
  EXPECT_EQ(format->GetParser().GetRenderer(), nullptr);
}

TEST_F(CitationFormatsTest, GoldenBibliographicCitation) {
  Install();
  const auto format = Open(u"Chicago");
  auto renderer = RendererOf(*format);
  XmlDom::XmlElement data = ParseRoot(R"(<citation-data xml:lang="en">
      <field name="au">Smith, John; Doe, Jane</field>
      <field name="yr">1998</field>
      <field name="bt">The Acts of the Apostles</field>
      <field name="pl">Grand Rapids</field>
      <field name="pr">Fish &amp; Loaves</field>
      <field name="pg">321-328</field>
    </citation-data>)");
  ASSERT_EQ(renderer->Load(&data), S_OK);
  // The first author stays reversed and the second is turned round: "Doe, Jane" gives "Jane Doe".
  // The page range 321-328 is shortened to 321-28, keeping two digits. The ampersand stays
  // escaped, as the result is markup, and $(Newline) becomes a line break.
  EXPECT_EQ(Render(*renderer, u"bibliographic"),
            "Smith, John, and Jane Doe. <i>The Acts of the Apostles</i>.\n"
            "Grand Rapids: Fish &amp; Loaves, 1998, 321-28.");
}

TEST(CitationFormatsOverTheFileManager, ListsAndOpensInstalledFormats) {
  vestamar::test::TempHome home;
  // The files lie below the temporary data home, where the real file manager looks, and both are
  // in place before it is created.
  vestamar::test::DataFileTree tree(home.dataHome() / "vestamar");
  vestamar::test::DataFileDocument document;
  document.category = "CitationFormats";
  document.guid = "G-1";
  document.name = "Chicago";
  document.creator = "Tester";
  document.content = R"(<metadata><title xml:lang="en">The Chicago Style</title></metadata>)"
                     R"(<implementation style="short">$(Field,au) ($(Field,yr))</implementation>)";
  tree.add("chicago.qelcit", document);
  // The record is reused with its content, so the second file is a complete format too. Its
  // category is what has to keep it out of the collection.
  document.category = "Other";
  document.name = "Elsewhere";
  document.guid = "G-2";
  tree.add("other.qelcit", document);

  FileManager::CQelFileManager fileManager;
  CQelCitationFormats formats;
  ASSERT_EQ(formats.SetFileManager(static_cast<IQelFileManager*>(&fileManager)), S_OK);
  std::uint32_t count = 0;
  ASSERT_EQ(formats.GetCount(&count), S_OK);
  // The real manager sees both files, but one belongs to another category, so a single format is
  // counted.
  EXPECT_EQ(count, 1u);

  void* out = nullptr;
  ASSERT_EQ(formats.GetFormat(u"Chicago", IID_IQelCitationFormat, &out), S_OK);
  const auto format = Owned<IQelCitationFormat>(out);
  ASSERT_NE(format, nullptr);
  char16_t* text = nullptr;
  ASSERT_EQ(format->GetTitle(u"en", &text), S_OK);
  EXPECT_EQ(Take(text), "The Chicago Style");
  // The pointer is used again after the format has taken over its earlier value, so nothing is
  // lost by overwriting it.
  ASSERT_EQ(format->OpenRenderer(IID_IQelCitationRenderer, &out), S_OK);
  const auto renderer = Owned<IQelCitationRenderer>(out);
  XmlDom::XmlElement data =
      ParseRoot(R"(<citation-data><field name="au">Smith</field><field name="yr">1998</field></citation-data>)");
  ASSERT_EQ(renderer->Load(&data), S_OK);
  // Goes the whole way without fakes: the file is found on disk, its title and template are read,
  // and the loaded fields are put into the style "short".
  EXPECT_EQ(Render(*renderer, u"short"), "Smith (1998)");
}

}  // namespace citation_formats_test
