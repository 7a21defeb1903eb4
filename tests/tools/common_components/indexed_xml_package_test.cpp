// Indexed XML packages opened through the entry object: descriptive data,
// the manifest and its articles, closing, and the interfaces each object
// answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/interfaces/datatypes.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/utility.h"
#include "core/time/iso8601.h"
#include "indexed_xml_fixture.h"
#include "library/common_components.h"

namespace {
namespace package_cases {

using namespace vestamar::test::indexed_xml;
using vestamar::test::PackageArticle;
using vestamar::test::PackageOptions;

// Takes over a buffer handed out by the interfaces and frees it with delete[]. A null pointer and
// an empty string both come back as an empty string, so a test that must tell them apart has to
// look at the pointer itself.
std::u16string Text(char16_t* text) {
  const std::unique_ptr<char16_t[]> owned(text);
  return owned ? std::u16string(owned.get()) : std::u16string();
}

std::u16string NameOf(IQelIndexedXmlFileArticle& article) {
  char16_t* name = nullptr;
  EXPECT_EQ(article.GetName(&name), S_OK);
  return Text(name);
}

std::uint32_t IndexOf(IQelIndexedXmlFileArticle& article) {
  // 99 lies beyond every position in these packages, so a call that reports success without
  // writing the index shows up in the comparison.
  std::uint32_t index = 99;
  EXPECT_EQ(article.GetIndex(&index), S_OK);
  return index;
}

// The article's first node text, or the failure.
HRESULT ReadFirstNode(IQelIndexedXmlFileArticle& article, std::string& text) {
  void* out = nullptr;
  const HRESULT hr = article.GetXmlDocument(&out);
  // The caller owns the document. When the read fails and out stays null, text is left as it was,
  // so the HRESULT is what tells whether text was filled.
  const auto document = Owned<XmlDom::XmlDocument>(out);
  // The result is the markup of the first p element, tags included, as in "<p>The Lord is my
  // shepherd grace</p>".
  if (document) text = document->GetDocumentElement().SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>("p"))
                           .GetXml().chars();
  return hr;
}

// A position past the end is not an error for GetItem: it answers S_OK with a null object. The
// helper therefore expects S_OK in both cases, and callers test the returned pointer.
std::unique_ptr<IQelIndexedXmlFileArticle> Item(IQelIndexedXmlFileArticles& articles, std::uint32_t index) {
  void* out = nullptr;
  EXPECT_EQ(articles.GetItem(index, IID_IQelIndexedXmlFileArticle, &out), S_OK);
  return Owned<IQelIndexedXmlFileArticle>(out);
}

// Like Item, a name that is not found gives S_OK and null, so a miss is seen in the pointer and
// not in the result code.
std::unique_ptr<IQelIndexedXmlFileArticle> ByName(IQelIndexedXmlFileArticles& articles, const char16_t* name) {
  void* out = nullptr;
  EXPECT_EQ(articles.GetItemByName(name, IID_IQelIndexedXmlFileArticle, &out), S_OK);
  return Owned<IQelIndexedXmlFileArticle>(out);
}

TEST(IndexedXmlPackage, DescriptiveDataFromThePackageDocument) {
  OpenedPackage opened(StudyPackage());
  ASSERT_EQ(opened.result, S_OK);
  // This is another interface of the object that opened.file owns, so it must not be deleted
  // separately.
  auto* metadata = InterfaceCast<IQelHasMetadata>(opened.file.get());
  ASSERT_NE(metadata, nullptr);
  char16_t* text = nullptr;
  EXPECT_EQ(metadata->GetGuid(&text), S_OK);
  // Text frees the buffer before the next getter overwrites the pointer; skipping it would leak
  // the string.
  EXPECT_EQ(Text(text), u"{5A3D2C1B-0000-4000-8000-00000000A001}");
  EXPECT_EQ(metadata->GetName(&text), S_OK);
  EXPECT_EQ(Text(text), u"Study Notes");
  EXPECT_EQ(metadata->GetCreator(&text), S_OK);
  EXPECT_EQ(Text(text), u"Vestamar Tests");
  EXPECT_EQ(metadata->GetOwnerName(&text), S_OK);
  EXPECT_EQ(Text(text), u"Vestamar");
  std::int32_t version = 0;
  EXPECT_EQ(metadata->GetVersion(&version), S_OK);
  EXPECT_EQ(version, ParseIsoDateTime(u"2024-03-05T10:20:30Z"));
  EXPECT_NE(version, ParseIsoDateTime(u"2024-03-05"));  // the time of day counts

  void* out = nullptr;
  EXPECT_EQ(metadata->GetMetadataElement(IID_IUnknown, &out), S_OK);
  // The void pointer is an XmlElement even though IID_IUnknown was asked for, and the caller owns
  // it. Casting it to another type would be undefined.
  const auto element = Owned<XmlDom::XmlElement>(out);
  ASSERT_TRUE(element);
  EXPECT_STREQ(element->GetTagName().chars(), "metadata");

  // The script wrappers read the package through its own interfaces.
  auto* script = InterfaceCast<DIQelIndexedXmlFile>(opened.file.get());
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->Metadata(&out), S_OK);
  const auto wrapper = Owned<DIQelMetadata>(out);
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->Name(&text), S_OK);
  EXPECT_EQ(Text(text), u"Study Notes");
  EXPECT_EQ(script->Baggage(&out), S_OK);
  EXPECT_TRUE(Owned<DIQelBaggage>(out));
  std::int32_t kind = 7;
  // The package answers the baggage interface, but its calls report E_NOTPROVIDED, so having the
  // interface does not mean there is baggage.
  EXPECT_EQ(InterfaceCast<IQelHasBaggage>(opened.file.get())->GetBaggageType(u"x", &kind), E_NOTPROVIDED);
  EXPECT_EQ(InterfaceCast<IQelHasBaggage>(opened.file.get())->GetBaggagePath(u"x", u"y", &text), E_NOTPROVIDED);
}

// Opens one package per case and checks the count, one article by position, and the same article
// again by name.
TEST(IndexedXmlPackage, ManifestNamesAndTheirArticles) {
  struct Case {
    const char* what;
    std::vector<PackageArticle> articles;
    std::uint32_t count;
    std::uint32_t item;            // GetItem(item) ...
    std::u16string expectedName;   // ... gives this name (empty and index 99: null)
    std::uint32_t expectedIndex;
    HRESULT read;                  // reading it
  };
  // In the repeated-name case the manifest counts three entries, and position 2 is named "a", but
  // its index comes back as 0, the first position with that name. Entries that cannot be read,
  // through a missing name or a missing package entry, still count and can still be looked up; the
  // failure appears when the document is read.
  const std::vector<Case> cases = {
      {"no file elements", {}, 0, 0, u"", 99, S_OK},
      {"a repeated name yields its first position",
       {{"a", {"first a"}}, {"b", {"bee"}}, {"a", {"second a"}}}, 3, 2, u"a", 0, S_OK},
      {"a file element without name adds the empty name",
       {{"a", {"x"}}, {"", {"y"}, false}}, 2, 1, u"", 1, E_GENERALFAILURE},
      {"a listed article without its entry", {{"gone.xml", {"x"}, true, false}}, 1, 0, u"gone.xml", 0,
       E_GENERALFAILURE},
      {"a name outside ASCII is found and read",
       {{"\xCE\xA8\xCE\xB1\xCE\xBB\xCE\xBC\xCF\x8C\xCF\x82.xml", {"psalm"}}}, 1, 0, u"Ψαλμός.xml", 0, S_OK},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The index option stays at its default, unlike in StudyPackage; opening and reading articles
    // works all the same.
    PackageOptions options;
    // The counter gives every case its own file, so no case overwrites the package of another.
    OpenedPackage opened(WritePackage("manifest" + std::to_string(n++) + ".qelixml", c.articles, options));
    ASSERT_EQ(opened.result, S_OK);
    auto* articles = InterfaceCast<IQelIndexedXmlFileArticles>(opened.file.get());
    ASSERT_NE(articles, nullptr);
    std::uint32_t count = 99;
    EXPECT_EQ(articles->GetCount(&count), S_OK);
    EXPECT_EQ(count, c.count);
    const auto article = Item(*articles, c.item);
    // Index 99 marks a case that expects no article; with nothing to inspect, the remaining checks
    // are skipped.
    if (c.expectedIndex == 99) {
      EXPECT_FALSE(article);
      continue;
    }
    ASSERT_TRUE(article);
    EXPECT_EQ(NameOf(*article), c.expectedName);
    EXPECT_EQ(IndexOf(*article), c.expectedIndex);
    std::string text;
    EXPECT_EQ(ReadFirstNode(*article, text), c.read);
    // Found again by its name.
    const auto again = ByName(*articles, c.expectedName.c_str());
    // For the repeated name this look-up also lands on index 0, in agreement with the index the
    // article reported when fetched by position 2.
    ASSERT_TRUE(again);
    EXPECT_EQ(IndexOf(*again), c.expectedIndex);
  }
}

TEST(IndexedXmlPackage, LookupsByNameAndPosition) {
  OpenedPackage opened(StudyPackage());
  ASSERT_EQ(opened.result, S_OK);
  auto* articles = InterfaceCast<IQelIndexedXmlFileArticles>(opened.file.get());
  // Names compare with letter case; the entry look-up inside does not.
  EXPECT_FALSE(ByName(*articles, u"PSALM.XML"));
  const auto psalm = ByName(*articles, u"psalm.xml");
  ASSERT_TRUE(psalm);
  EXPECT_EQ(IndexOf(*psalm), 1u);
  std::string text;
  EXPECT_EQ(ReadFirstNode(*psalm, text), S_OK);
  EXPECT_EQ(text, "<p>The Lord is my shepherd grace</p>");
  // The study package has six articles, at positions 0 to 5, so 6 is the first one past the end.
  EXPECT_FALSE(Item(*articles, 6));
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(articles->GetEnumerator(IID_IUnknown, &out), E_NOTPROVIDED);
  // A null output pointer is refused with a different code by each object: E_FAIL from the
  // collection, E_GENERALFAILURE from the article.
  EXPECT_EQ(articles->GetItem(0, IID_IQelIndexedXmlFileArticle, nullptr), E_FAIL);
  std::uint32_t index = 0;
  EXPECT_EQ(psalm->GetIndex(nullptr), E_GENERALFAILURE);
  EXPECT_EQ(psalm->GetXmlDocument(nullptr), E_GENERALFAILURE);
  (void)index;

  // The script collection hands out the script twin.
  auto* script = InterfaceCast<DIQelIndexedXmlFile>(opened.file.get());
  ASSERT_EQ(script->Articles(&out), S_OK);
  const auto collection = Owned<DIQelIndexedXmlFileArticles>(out);
  std::uint32_t count = 0;
  EXPECT_EQ(collection->Count(&count), S_OK);
  EXPECT_EQ(count, 6u);
  ASSERT_EQ(collection->Item(1, &out), S_OK);
  const auto twin = Owned<DIQelIndexedXmlFileArticle>(out);
  ASSERT_TRUE(twin);
  char16_t* name = nullptr;
  EXPECT_EQ(twin->Name(&name), S_OK);
  EXPECT_EQ(Text(name), u"psalm.xml");
  // The script collection follows the same rule as GetItem: past the end it gives S_OK and null.
  EXPECT_EQ(collection->Item(6, &out), S_OK);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(collection->Enumerator(&out), E_FAIL);
  // Parents: the collection's and the article's are the package.
  EXPECT_EQ(collection->Parent(&out), S_OK);
  // The package has several interfaces, whose addresses within the object may differ, so the
  // expected pointer is converted to IUnknown before it becomes void. The parent is borrowed:
  // wrapping it in Owned would delete the package a second time.
  EXPECT_EQ(out, static_cast<void*>(static_cast<IUnknown*>(opened.file.get())));
  EXPECT_EQ(twin->Parent(&out), S_OK);
  EXPECT_EQ(out, static_cast<void*>(static_cast<IUnknown*>(opened.file.get())));
}

TEST(IndexedXmlPackage, ClosingKeepsNamesAndEarlierArticles) {
  OpenedPackage opened(StudyPackage());
  ASSERT_EQ(opened.result, S_OK);
  auto* articles = InterfaceCast<IQelIndexedXmlFileArticles>(opened.file.get());
  // Fetched while the package is open, to compare with an article fetched after closing.
  const auto before = Item(*articles, 0);
  EXPECT_EQ(opened.Package().Close(), S_OK);
  // Closing twice is allowed, and the second call also reports S_OK.
  EXPECT_EQ(opened.Package().Close(), S_OK);

  auto* metadata = InterfaceCast<IQelHasMetadata>(opened.file.get());
  // The capture has to start before the first call on the closed package, since the message
  // checked below is written to standard output.
  testing::internal::CaptureStdout();
  char16_t* guid = nullptr;
  // After closing, the text getter still reports S_OK but yields empty text, whereas the metadata
  // element reports S_FALSE and null.
  EXPECT_EQ(metadata->GetGuid(&guid), S_OK);
  EXPECT_EQ(Text(guid), u"");
  void* element = reinterpret_cast<void*>(1);
  EXPECT_EQ(metadata->GetMetadataElement(IID_IUnknown, &element), S_FALSE);
  EXPECT_EQ(element, nullptr);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Indexed Xml file is closed"), std::string::npos);

  std::uint32_t count = 0;
  // The manifest names outlive the close, so the count and the look-ups keep working.
  EXPECT_EQ(articles->GetCount(&count), S_OK);
  EXPECT_EQ(count, 6u);
  std::string text;
  EXPECT_EQ(ReadFirstNode(*before, text), S_OK);  // its own copy of the path
  const auto after = Item(*articles, 0);
  ASSERT_TRUE(after);
  // An article object is still handed out after the close, but its document can no longer be read,
  // unlike the one fetched earlier.
  EXPECT_EQ(ReadFirstNode(*after, text), E_GENERALFAILURE);
}

TEST(IndexedXmlPackage, InterfacesEachObjectAnswers) {
  OpenedPackage opened(StudyPackage());
  ASSERT_EQ(opened.result, S_OK);
  auto* articles = InterfaceCast<IQelIndexedXmlFileArticles>(opened.file.get());
  const auto article = Item(*articles, 0);
  struct Case {
    const char* what;
    IUnknown* object;
    InterfaceId iid;
    HRESULT expected;
  };
  // Pins which ids QueryInterface accepts. An object may implement an interface and still refuse
  // its id, as the entry does with IQelIndexedXml2 and the package with IQelIndexedXmlFile2; those
  // are reached by dynamic_cast.
  const Case cases[] = {
      {"entry: IQelIndexedXml", &opened.entry, IID_IQelIndexedXml, S_OK},
      {"entry: IQelIndexedXml2 is carried, not answered", &opened.entry, IID_IQelIndexedXml2, E_NOINTERFACE},
      {"entry: DIQelIndexedXml2", &opened.entry, IID_DIQelIndexedXml2, E_NOINTERFACE},
      {"entry: IQelServiceProvider", &opened.entry, IID_IQelServiceProvider, S_OK},
      {"package: IQelHasMetadata", opened.file.get(), IID_IQelHasMetadata, S_OK},
      {"package: IQelHasBaggage", opened.file.get(), IID_IQelHasBaggage, S_OK},
      {"package offers no services", opened.file.get(), IID_IQelServiceProvider, E_NOINTERFACE},
      {"package: IQelIndexedXmlFile2", opened.file.get(), IID_IQelIndexedXmlFile2, E_NOINTERFACE},
      {"article: DIQelIndexedXmlFileArticle", article.get(), IID_DIQelIndexedXmlFileArticle, S_OK},
      {"article has no metadata", article.get(), IID_IQelHasMetadata, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    // Starts as a non-null value so that the check below proves a refused id clears the output
    // instead of leaving it alone.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(c.object->QueryInterface(c.iid, &out), c.expected) << c.what;
    EXPECT_EQ(out == nullptr, c.expected != S_OK) << c.what;
  }
  // The IQelIndexedXml pointer offers OpenFilePath.
  void* out = nullptr;
  ASSERT_EQ(opened.entry.QueryInterface(IID_IQelIndexedXml, &out), S_OK);
  // The void pointer must first go back to IQelIndexedXml, the type that was asked for; only from
  // there can dynamic_cast find the second interface.
  auto* second = dynamic_cast<IQelIndexedXml2*>(static_cast<IQelIndexedXml*>(out));
  ASSERT_NE(second, nullptr);
  // A separate file name keeps this package from being written over the one that is already open.
  const std::u16string path = StudyPackage("second.qelixml");
  ASSERT_EQ(second->OpenFilePath(path.c_str(), IID_DIQelIndexedXmlFile, &out), S_OK);
  EXPECT_TRUE(Owned<DIQelIndexedXmlFile>(out));
}

TEST(IndexedXmlPackage, OpeningFailures) {
  LibraryTools::CQelIndexedXml entry;
  void* out = reinterpret_cast<void*>(1);
  // With valid arguments OpenFile is not implemented and clears the output. A null path gives
  // E_FAIL instead, so the arguments are checked before that answer.
  EXPECT_EQ(entry.OpenFile(u"/any", IID_IQelIndexedXmlFile, &out), E_NOTIMPL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(entry.OpenFile(nullptr, IID_IQelIndexedXmlFile, &out), E_FAIL);
  EXPECT_EQ(entry.OpenFilePath(nullptr, IID_IQelIndexedXmlFile, &out), E_FAIL);
  EXPECT_EQ(entry.OpenFilePath(u"/x", IID_IQelIndexedXmlFile, nullptr), E_FAIL);

  const std::filesystem::path garbage = vestamar::test::CommonComponentsHome() / "packages" / "garbage.qelixml";
  vestamar::test::writeFile(garbage, std::string_view("not a package at all"));
  PackageOptions notXml;
  notXml.document = "<unclosed";
  // Three ways to fail: no file at the path, a file that is no package, and a package whose
  // document is not well-formed XML. The caller sees the same E_FAIL for each.
  const std::u16string paths[] = {
      u"/no/such/package.qelixml",
      std::u16string(UTF8ToUString(garbage.string().data(), garbage.string().size()).view()),
      WritePackage("notxml.qelixml", StudyArticles(), notXml),
  };
  for (const std::u16string& path : paths) {
    // Reset on every turn, because the previous failure has already set it to null and would hide
    // an output left untouched.
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(entry.OpenFilePath(path.c_str(), IID_IQelIndexedXmlFile, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
  }

  // A package without metadata opens and reads its manifest from the root.
  PackageOptions bare;
  bare.metadata = false;
  OpenedPackage opened(WritePackage("bare.qelixml", StudyArticles(), bare));
  ASSERT_EQ(opened.result, S_OK);
  std::uint32_t count = 0;
  InterfaceCast<IQelIndexedXmlFileArticles>(opened.file.get())->GetCount(&count);
  EXPECT_EQ(count, 6u);
  // Missing metadata in an open package gives S_OK and a real element object whose IsNull is true;
  // a closed package gives S_FALSE and no object. Code that checks the pointer alone would miss
  // the first case.
  EXPECT_EQ(InterfaceCast<IQelHasMetadata>(opened.file.get())->GetMetadataElement(IID_IUnknown, &out), S_OK);
  const auto element = Owned<XmlDom::XmlElement>(out);
  ASSERT_TRUE(element);
  EXPECT_TRUE(element->IsNull());
}

TEST(IndexedXmlPackage, EntryServicesAreTheSharedObjects) {
  LibraryTools::CQelIndexedXml entry;
  void* out = nullptr;
  ASSERT_EQ(entry.QueryService(u"FileManager", IID_IQelFileManager, &out), S_OK);
  // The same address as the global accessor returns: the service is shared and not a copy, so the
  // caller must not delete it.
  EXPECT_EQ(out, static_cast<void*>(GetFileManager()));
  ASSERT_EQ(entry.QueryService(u"DataTypeManager", IID_IQelDataTypeManager, &out), S_OK);
  EXPECT_EQ(out, static_cast<void*>(GetDataTypeManager()));
  // The id decides the type handed out: a wrong one is refused.
  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(entry.QueryService(u"FileManager", IID_IQelHasMetadata, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<void*>(1);
  // An unknown service name gives S_FALSE and null, while a known name with an unsuitable id gives
  // E_NOINTERFACE.
  EXPECT_EQ(entry.QueryService(u"Resources", IID_IUnknown, &out), S_FALSE);
  EXPECT_EQ(out, nullptr);
  // Service names compare with letter case, so "filemanager" counts as unknown although
  // "FileManager" is served.
  EXPECT_EQ(entry.QueryService(u"filemanager", IID_IUnknown, &out), S_FALSE);
}

}  // namespace package_cases
}  // namespace
