// The resource window's resource object: opening by path, the window's
// title and the front end's search-index version, positions, relative
// steps, references on both paths, displays, citations, the agent, and the
// failure codes of its guarded operations. The front end's services are
// small fakes; the resource files are minimal real ones.
#include "resource/window/window_resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../resource_operations_fixture.h"
#include "../stream_trace.h"
#include "core/com/check.h"
#include "core/com/component.h"
#include "core/com/wide_str.h"
#include "core/interfaces/metadata_converter.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "layout/format/format.h"
#include "layout/format/font_object.h"
#include "layout/format/format_list.h"
#include "layout/format/log_font.h"
#include "layout/title/title.h"
#include "platform/user_defaults.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/names/data_type_names.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/temp_home.h"

namespace window_resource_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using resource_operations_test::AskList;
using resource_operations_test::AskText;
using resource_operations_test::BibleResource;
using resource_operations_test::Narrow;
using resource_operations_test::Wide;
// The fixture's description of a resource file.
using ResourceShape = decltype(vestamar::test::kjvShapedResource());

// The front end's record of the installed resource.
class FakeRecord final : public resource_window::InstalledResource {
 public:
  // Empty metadata leaves the document null, and metadataDocument then answers nullptr. That is a
  // different case from a parsed document that lacks the search-index element.
  FakeRecord(std::string version, std::string metadata) : version_(std::move(version)) {
    if (!metadata.empty())
      document_ = XmlDom::ParseXmlMemory(metadata.data(), static_cast<int>(metadata.size()), 1);
  }
  std::string version() const override { return version_; }
  const XmlDom::XmlDocument* metadataDocument() const override { return document_.IsNull() ? nullptr : &document_; }

 private:
  std::string version_;
  XmlDom::XmlDocument document_;
};

class FakeResources final : public resource_window::ResourceManager {
 public:
  // The pointer leads into the map and holds until that record is erased, which Record and
  // records.clear() do.
  const resource_window::InstalledResource* resourceForResourceID(const std::string& id) override {
    const auto found = records.find(id);
    return found != records.end() ? &found->second : nullptr;
  }
  std::map<std::string, FakeRecord> records;
};

class FakeController final : public resource_window::Controller {
 public:
  std::string resourceID() const override { return id; }
  // Public so that a test can point the window at another resource after it has been opened.
  std::string id = "VM:SAMPLE";
};

class FakeDisplay final : public resource_window::Display {
 public:
  // Only notes the call; the resource pointer is compared later and not owned.
  void AttachResource(::WindowResource* resource, bool popup) override { attached.push_back({resource, popup}); }
  std::vector<std::pair<::WindowResource*, bool>> attached;
};

// A renderer that keeps the citation data it was loaded with and renders
// the format's name and the argument.
class FakeRenderer final : public resource_window::CitationRenderer {
 public:
  // `loaded` belongs to the format that opened the renderer. The data can therefore be read after
  // the renderer is gone, but the format has to outlive the renderer.
  FakeRenderer(std::string name, std::vector<std::string>* loaded) : name_(std::move(name)), loaded_(loaded) {}
  void load(const XmlDom::XmlElement& element) override {
    // Kept as text, so later changes to the element don't alter what the test sees.
    const XmlDom::XmlString xml = element.GetXml();
    loaded_->push_back(xml.IsNull() ? std::string() : std::string(xml.chars()));
  }
  std::optional<std::string> render(const std::string& argument) override {
    // This one argument makes rendering fail, so that a test can reach the case of a renderer
    // without a result.
    if (argument == "nothing") return std::nullopt;
    return name_ + ":" + argument;
  }

 private:
  std::string name_;
  std::vector<std::string>* loaded_;
};

class FakeFormat final : public resource_window::CitationFormat {
 public:
  // With `renders` false the format is found but opens no renderer, which is a different failure
  // from a missing format.
  FakeFormat(std::string name, bool renders) : name_(std::move(name)), renders_(renders) {}
  std::unique_ptr<resource_window::CitationRenderer> openRenderer() override {
    if (!renders_) return nullptr;
    return std::make_unique<FakeRenderer>(name_, &loaded);
  }
  // Gathers the data of each renderer this format opened, in the order of the citations.
  std::vector<std::string> loaded;

 private:
  std::string name_;
  bool renders_;
};

class FakeFormats final : public resource_window::CitationFormats {
 public:
  // Names are matched exactly, and an unknown one gives null.
  resource_window::CitationFormat* formatForString(const std::string& name) override {
    for (auto& [formatName, format] : formats)
      if (formatName == name) return format.get();
    return nullptr;
  }
  resource_window::CitationFormat* formatAtIndex(std::size_t index) override {
    return index < formats.size() ? formats[index].second.get() : nullptr;
  }
  FakeFormat& Add(const std::string& name, bool renders = true) {
    formats.emplace_back(name, std::make_unique<FakeFormat>(name, renders));
    // The reference stays valid when more formats are added: the vector may move its pointers, but
    // the format itself stays where it is on the heap. Clearing the list ends it.
    return *formats.back().second;
  }
  // A vector and not a map, because the order matters: without a style the citation uses the
  // format at index 0.
  std::vector<std::pair<std::string, std::unique_ptr<FakeFormat>>> formats;
};

// Renders a reference as "p. " and the reference.
class FakeReferenceRenderer final : public resource_window::ReferenceRenderer {
 public:
  unicode::ustring RenderDataTypeReference(const unicode::ustring& reference, const std::string& language,
                                           const std::string& style) override {
    // Noted as one string, language first, for example "en|citation short".
    asked.push_back(language + "|" + style);
    return Wide("p. " + Narrow(reference));
  }
  std::vector<std::string> asked;
};

// Converts any metadata into a "citation-data" element with one field.
class CitationConverter final : public Component<CitationConverter, IQelMetadataConverter> {
 public:
  // The arguments are ignored, so what matters to the tests is whether the converter is reached at
  // all. The result is a new XmlElement handed over as a void pointer; the receiver has to know
  // the type and take ownership.
  HRESULT Convert(const char16_t*, const void*, const char16_t*, const char16_t*, void** result) override {
    std::string xml = "<citation-data><field name=\"title\">Sample</field></citation-data>";
    XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
    *result = new XmlDom::XmlElement(document.GetDocumentElement());
    return S_OK;
  }
  HRESULT TestConversion(const char16_t*, const char16_t*) override { return S_OK; }
};

int Count(const std::string& text, const std::string& piece) {
  int count = 0;
  // The search goes on one character after each hit, so overlapping pieces count too: "aa" occurs
  // twice in "aaa".
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

class WindowResourceTest : public ::testing::Test {
 protected:
  // Loaded once for the whole suite; the tests with "bible" references need this data.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  // Without a name the files are numbered r1.qelres, r2.qelres and so on, so a test can write
  // several without overwriting one. A name is given where the ending itself is under test.
  fs::path Write(const ResourceShape& shape, const std::string& name = {}) {
    const fs::path path = home_.root() / (name.empty() ? "r" + std::to_string(++files_) + ".qelres" : name);
    vestamar::test::writeFile(path, vestamar::test::minimalResource(shape).build());
    return path;
  }

  // Gives a resource with its services but nothing opened. `usableDataTypes_` is read here, so a
  // test has to set it before calling this or OpenWindow, while the records and formats are passed
  // by pointer and may still be changed afterwards.
  std::unique_ptr<::WindowResource> Make() {
    CKardoResourceServices services;
    services.resources = &resources_;
    services.citationFormats = &formats_;
    services.referenceRenderer = &referenceRenderer_;
    services.defaults = &defaults_;
    services.usableDataTypes = usableDataTypes_;
    return std::make_unique<::WindowResource>(&controller_, services);
  }

  // Opened as the window opens a resource: by path, the title the window
  // opens on the same file, then Initialize.
  std::unique_ptr<::WindowResource> OpenWindow(const ResourceShape& shape) {
    auto resource = Make();
    const unicode::ustring path = Wide(Write(shape).string());
    // Comes first because the title below is built on the content and index entries that opening
    // provides. The checks here are EXPECT and not ASSERT, since ASSERT can't be used in a
    // function that returns a value.
    EXPECT_EQ(resource->OpenByPath(path.c_str()), 0);
    resource->SetConverterSource([]() -> IUnknown* { return new CitationConverter; });
    auto title = std::make_unique<CTitle>(resource->contentEntry(), resource->indexEntry());
    EXPECT_TRUE(title->Open());
    // The title passes to the resource with this call, so the unique_ptr lets go of it.
    EXPECT_EQ(resource->SetTitleObject(title.release()), 0);
    // Needs the title in place, as it sets options and field styles on it.
    resource->Initialize();
    return resource;
  }

  void Record(const std::string& version, const std::string& metadata) {
    // Erased first because emplace leaves an existing entry as it is, and a second call would
    // otherwise keep the old record.
    resources_.records.erase(controller_.id);
    resources_.records.emplace(controller_.id, FakeRecord(version, metadata));
  }

  // Builds the position text with the resource itself, so the tests compare positions without
  // relying on how the text is formed.
  unicode::ustring PositionOf(::WindowResource& resource, std::uint32_t article, std::uint32_t offset) {
    return resource.FormatPosition(SearchUtil::CArticleOffsetRange(article, offset, 0));
  }

  // Declared before `defaults_`, whose initializer uses the home folder; members are initialized
  // in the order of declaration.
  vestamar::test::TempHome home_;
  int files_ = 0;
  FakeController controller_;
  FakeResources resources_;
  FakeFormats formats_;
  FakeReferenceRenderer referenceRenderer_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  // By default there are no usable data types; tests replace this to make the set-up fail.
  std::function<IUnknown*()> usableDataTypes_ = []() -> IUnknown* { return nullptr; };
};

// The version goes in as plain text, so a test can also pass one that is no number.
std::string SearchIndexMetadata(const std::string& version) {
  return "<qel-resource><manifest><search-index version=\"" + version + "\"/></manifest></qel-resource>";
}

// --- Opening by path -------------------------------------------------------

TEST_F(WindowResourceTest, OpenByPathTellsContainersLooseFilesAndHelpResourcesApart) {
  // The literal is split because a hex escape takes in as many hex digits as follow, and the c of
  // "cher" is one. The two bytes are the UTF-8 form of the u umlaut, so the paths also cover
  // non-ASCII text.
  const fs::path folder = home_.root() / "B\xC3\xBC" "cher";
  fs::create_directories(folder);
  vestamar::test::writeFile(folder / "book.VSF", std::string_view("content"));
  vestamar::test::writeFile(folder / "book.vix", std::string_view("index"));
  vestamar::test::writeFile(folder / "lonely.vsf", std::string_view("content"));
  // A complete resource file under the help ending, so its refusal below comes from the name and
  // not from the content.
  Write(ResourceShape{}, "addinhelp.qelhvr");
  const fs::path container = Write(ResourceShape{});

  struct Case {
    fs::path path;
    int answer;
    bool opened;  // the opened path is kept
  };
  const Case cases[] = {
      {folder / "book.VSF", 0, true},                // the loose-file ending in capitals, index beside it
      {folder / "lonely.vsf", 1, false},             // no index beside it
      {folder / "missing.vsf", 1, false},            // no loose file
      {home_.root() / "addinhelp.qelhvr", 1, false}, // a help resource, in small letters
      {home_.root() / "missing.qelres", 1, false},   // no container
      {container, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // A new resource for each case, so that an empty opened path can't be mistaken for one kept
    // from the case before.
    auto resource = Make();
    const unicode::ustring path = Wide(c.path.string());
    EXPECT_EQ(resource->OpenByPath(path.c_str(), u"", u""), c.answer);
    EXPECT_EQ(Narrow(resource->openedPath()), c.opened ? c.path.string() : "");
    if (c.opened) {
      EXPECT_EQ(Narrow(resource->folder()), c.path.parent_path().string());
    }
  }

  auto loose = Make();
  const unicode::ustring path = Wide((folder / "book.VSF").string());
  ASSERT_EQ(loose->OpenByPath(path.c_str()), 0);
  EXPECT_EQ(Narrow(loose->resourceFilePath()), (folder / "book.VSF").string());
  // The index is expected with its small-letter ending although the content file's ending is in
  // capitals.
  EXPECT_EQ(Narrow(loose->indexFilePath()), (folder / "book.vix").string());
  EXPECT_EQ(loose->contentEntry(), nullptr) << "nothing is opened for a loose file";
}

TEST_F(WindowResourceTest, AnswersNoQueryInterface) {
  auto resource = Make();
  // Any valid address serves as a marker here. Both calls have to leave it as it is: this
  // QueryInterface answers -1 and does not clear the out pointer.
  void* out = &controller_;
  EXPECT_EQ(resource->QueryInterface(IID_IUnknown, &out), -1);
  EXPECT_EQ(resource->QueryInterface(IID_IQelResource, &out), -1);
  EXPECT_EQ(out, &controller_);
}

// --- The window's title and the search-index version --------------------

TEST_F(WindowResourceTest, FrontEndVersionChoosesThePath) {
  ResourceShape legacy = BibleResource(false);

  // The container's manifest has no version; the front end's record says 3.
  Record("2008-04-01T12:00:00Z", SearchIndexMetadata("3"));
  // The record has to be in place before opening, because the version in it decides which path the
  // resource takes.
  auto stock = OpenWindow(legacy);
  EXPECT_EQ(stock->HasStockIndexes(), 3);

  // A record without the element, or with a version that is no number.
  for (const std::string& metadata : {std::string("<qel-resource/>"), SearchIndexMetadata("x")}) {
    Record("", metadata);
    auto resource = OpenWindow(legacy);
    EXPECT_EQ(resource->HasStockIndexes(), 0) << metadata;
    // Version 0 means the title-based path, where the navigator and the data type names exist.
    EXPECT_NE(resource->referenceNavigator(), nullptr);
    ASSERT_NE(resource->dataTypeNames(), nullptr);
  }

  // No record at all: the container's own version is replaced by 0.
  resources_.records.clear();
  auto unrecorded = OpenWindow(BibleResource(true));
  EXPECT_EQ(unrecorded->HasStockIndexes(), 0);
}

TEST_F(WindowResourceTest, LegacyResourceWithStockIndexAndNoBibleIndexMovesToTheStockPath) {
  // This record gives no version, so the 1 expected below can't come from the front end.
  Record("", "<qel-resource/>");
  // The window's title opened without the book index: no entries.
  ResourceShape plain;
  plain.stockIndex = true;
  auto moved = Make();
  const unicode::ustring path = Wide(Write(plain).string());
  ASSERT_EQ(moved->OpenByPath(path.c_str()), 0);
  // Built by hand and not by OpenWindow, which would pass the index entry. With a null index and
  // no Open the title has no book index, and the stock index in the container then moves the
  // resource to version 1.
  ASSERT_EQ(moved->SetTitleObject(new CTitle(moved->contentEntry(), nullptr)), 0);
  EXPECT_EQ(moved->HasStockIndexes(), 1);
  // On the stock path there is neither a navigator nor a set of data type names.
  EXPECT_EQ(moved->referenceNavigator(), nullptr);
  EXPECT_EQ(moved->dataTypeNames(), nullptr);

  // The counterpart without a stock index: there is nothing to move to, so the version stays 0.
  auto stays = OpenWindow(ResourceShape{});
  EXPECT_EQ(stays->HasStockIndexes(), 0);
  EXPECT_NE(stays->referenceNavigator(), nullptr);

  // A Bible reference index keeps the title's answers beside a stock index.
  ResourceShape bible = BibleResource(true);
  auto kept = OpenWindow(bible);
  EXPECT_EQ(kept->HasStockIndexes(), 0);
  EXPECT_NE(kept->referenceNavigator(), nullptr);
}

TEST_F(WindowResourceTest, SymbolFaceBecomesTimesNewRoman) {
  auto resource = Make();
  const unicode::ustring path = Wide(Write(ResourceShape{}).string());
  ASSERT_EQ(resource->OpenByPath(path.c_str()), 0);
  auto title = std::make_unique<CTitle>(resource->contentEntry(), resource->indexEntry());
  ASSERT_TRUE(title->Open());
  ASSERT_NE(title->GetFormatList(), nullptr);
  FontDescription symbol;
  symbol.height = 240;
  SetFaceName(symbol, "Symbol");
  // A copy of the first description with another face, so the two formats differ in the face
  // alone.
  FontDescription arial = symbol;
  SetFaceName(arial, "Arial");
  // Both formats are added before the title is handed over, because the face is replaced during
  // SetTitleObject.
  CFormat* replaced = title->GetFormatList()->FindOrAdd(symbol, 0, 0, 1033, 0, 0xFFFFFF, 0, true, 0, 0xFFFFFF, 0xFFFFFF);
  CFormat* kept = title->GetFormatList()->FindOrAdd(arial, 0, 0, 1033, 0, 0xFFFFFF, 0, true, 0, 0xFFFFFF, 0xFFFFFF);
  ASSERT_NE(replaced, nullptr);
  // The resource now owns the title, and with it the formats; the two pointers stay usable as long
  // as the resource lives.
  resource->SetTitleObject(title.release());
  EXPECT_EQ(FaceName(replaced->GetFontObject()->GetFontRecord()), "Times New Roman");
  EXPECT_EQ(FaceName(kept->GetFontObject()->GetFontRecord()), "Arial");
}

TEST_F(WindowResourceTest, VersionComesFromTheFrontEndsRecord) {
  Record("2008-04-01T12:00:00Z", "");
  auto resource = OpenWindow(ResourceShape{});
  const auto text = AskText([&](char16_t** out) { return resource->GetVersionText(out); });
  EXPECT_EQ(text.result, S_OK);
  EXPECT_EQ(text.text, "2008-04-01T12:00:00Z");
  std::int32_t time = 0;
  EXPECT_EQ(resource->GetVersion(&time), S_OK);
  // The record's text as seconds since 1970: 1 April 2008 is day 13970, and 13970 * 86400 + 43200
  // for noon gives 1207051200.
  EXPECT_EQ(time, 1207051200);
  EXPECT_EQ(resource->GetTextRangeResourceVersion(), 1207051200);
  // Unguarded: a null out pointer is thrown to the caller.
  EXPECT_THROW(resource->GetVersion(nullptr), long);

  // Changed after opening: the id and its record are looked up at each call and not kept from the
  // opening. A missing record is no failure but gives the time 0.
  controller_.id = "VM:OTHER";
  EXPECT_EQ(resource->GetVersion(&time), S_OK);
  EXPECT_EQ(time, 0) << "no record for the window's resource";
}

// --- Initialize --------------------------------------------------------------

TEST_F(WindowResourceTest, InitializeSetsTheTitleUpAndKeepsExceptionsInside) {
  ResourceShape scripture;
  // The scripture option is what the field count below depends on, together with the steps of
  // Initialize.
  scripture.titleOptions = CTitle::kScriptureText;
  Record("", "<qel-resource/>");
  auto legacy = OpenWindow(scripture);
  EXPECT_EQ(legacy->flags() & ::WindowResource::kHasContentsFlag, ::WindowResource::kHasContentsFlag);
  EXPECT_NE(legacy->GetTitleObject()->GetOptions() & CTitle::kWindowOption, 0u);
  EXPECT_GT(legacy->GetTitleObject()->GetFieldCount(), 0) << "static field styles added";

  ResourceShape system;
  // A title of this category gets no contents flag, unlike the scripture title above.
  system.category = 1001;
  EXPECT_EQ(OpenWindow(system)->flags() & ::WindowResource::kHasContentsFlag, 0u);

  // On the stock path a failure while giving the usable data types ends the
  // set-up there: logged with the trace on, never thrown.
  Record("", SearchIndexMetadata("2"));
  auto stock = OpenWindow(scripture);
  // Serves as the measure for the failing rounds: the same shape has fields when the set-up runs
  // to its end.
  EXPECT_GT(stock->GetTitleObject()->GetFieldCount(), 0);
  EXPECT_EQ(stock->GetTitleObject()->GetTvmLinkFlags(), CTitle::kTvmNotLinked);
  // The two exception types are reported differently: bad_alloc as "Out of memory", the other with
  // its own message and the name of the operation.
  for (const bool memory : {false, true}) {
    // Set before OpenWindow, since Make hands the function over when the resource is created.
    usableDataTypes_ = [memory]() -> IUnknown* {
      if (memory) throw std::bad_alloc();
      throw std::runtime_error("no usable data types");
    };
    resource_test::StreamTrace trace(true);
    // Declared outside the macro so that the resource can still be examined after the statement
    // that must not throw.
    std::unique_ptr<::WindowResource> failing;
    EXPECT_NO_THROW(failing = OpenWindow(scripture));
    // The two checks fix the order of the steps: the link flags are set before the usable data
    // types are given, the field styles are added after. Swapping them would change what a failure
    // leaves behind.
    EXPECT_EQ(failing->GetTitleObject()->GetTvmLinkFlags(), CTitle::kTvmNotLinked) << "the steps before are kept";
    EXPECT_EQ(failing->GetTitleObject()->GetFieldCount(), 0) << "the steps after the failing one are not run";
    EXPECT_THAT(trace.text(), HasSubstr(memory ? "Out of memory" : "no usable data types"));
    if (!memory) {
      EXPECT_THAT(trace.text(), HasSubstr("Initialize"));
    }
  }
  // The record still gives version 2, so this opening takes the stock path and reaches the
  // throwing function too.
  usableDataTypes_ = []() -> IUnknown* { throw std::runtime_error("quiet"); };
  resource_test::StreamTrace quiet(false);
  OpenWindow(ResourceShape{});
  EXPECT_THAT(quiet.text(), Not(HasSubstr("quiet"))) << "written only with the trace on";
}

// --- Positions -------------------------------------------------------------

TEST_F(WindowResourceTest, DescribePositionGivesTheArticleOrTheContentsLabel) {
  ResourceShape system;
  // Enough articles for number 12 to exist; the numbering starts at 0.
  system.articles = 14;
  // This category leaves the contents flag off, so the description falls back to the article's
  // number.
  system.category = 1001;
  auto numbered = OpenWindow(system);
  const unicode::ustring twelve = PositionOf(*numbered, 12, 0);
  auto described = AskText([&](char16_t** out) { return numbered->DescribePosition(twelve.c_str(), 0, out); });
  EXPECT_EQ(described.result, S_OK);
  EXPECT_EQ(described.text, "12");
  // Text that is no position is not an error: the answer is S_FALSE and the out pointer is null.
  auto nonsense = AskText([&](char16_t** out) { return numbered->DescribePosition(u"nonsense", 0, out); });
  EXPECT_EQ(nonsense.result, S_FALSE);
  EXPECT_TRUE(nonsense.null);

  ResourceShape headed;
  headed.titledHeaders = true;
  auto contents = OpenWindow(headed);
  // The label comes from the contents, so without the flag the check below would test the wrong
  // way of describing.
  ASSERT_NE(contents->flags() & ::WindowResource::kHasContentsFlag, 0u);
  // Article 1 is the second one, hence "Chapter 2" in its label.
  const unicode::ustring second = PositionOf(*contents, 1, 0);
  auto label = AskText([&](char16_t** out) { return contents->DescribePosition(second.c_str(), 0, out); });
  EXPECT_EQ(label.result, S_OK);
  EXPECT_THAT(label.text, HasSubstr("Chapter 2"));
}

TEST_F(WindowResourceTest, RelativeStepsByArticles) {
  ResourceShape system;
  system.category = 1001;
  auto resource = OpenWindow(system);
  CTitle* title = resource->GetTitleObject();
  // Taken from the title and not written as numbers, so the cases hold for however many articles
  // the shape has.
  const std::int32_t first = title->GetFirstArticle();
  const std::int32_t last = title->GetLastArticle();
  struct Case {
    std::int32_t article;
    std::uint32_t relation;
    const char16_t* type;
    bool moves;
    std::int32_t toArticle;
  };
  // As the cases show, relation 1 goes to the first article, 2 to the last, 3 one back and 4 one
  // on; 9 is no relation and moves nowhere. A null type counts as articles. Each step starts at
  // offset 3 and must end at offset 0.
  const Case cases[] = {
      {last, 1, u"article", true, first},  // first, offset 0
      {first, 2, nullptr, true, last},
      {first, 3, u"article", false, 0},  // nothing before the first article
      {first, 4, u"article", true, first + 1},
      {last, 4, u"article", false, 0},
      {first, 9, u"article", false, 0},
      {first, 4, u"bible-verse", false, 0},  // no Bible navigation in this title
      {first, 1, u"bible-book", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.article << " relation " << c.relation << " " << Narrow(c.type));
    // No article or offset has the value -7, so a step that claims to move must have written both.
    // After a step that doesn't move, the outputs are left unchecked.
    std::int32_t article = -7;
    std::int32_t offset = -7;
    EXPECT_EQ(resource->GetRelativePosition(c.article, 3, c.relation, c.type, article, offset), c.moves);
    if (c.moves) {
      EXPECT_EQ(article, c.toArticle);
      EXPECT_EQ(offset, 0);
    }
  }

  // Without a title object there are no articles to step through, and the answer is false even for
  // the first one.
  auto untitled = Make();
  std::int32_t article = 0;
  std::int32_t offset = 0;
  EXPECT_FALSE(untitled->GetRelativePosition(0, 0, 1, u"article", article, offset));
}

TEST_F(WindowResourceTest, SearchArticlesArePositions) {
  ResourceShape shape;
  shape.articles = 6;
  auto resource = OpenWindow(shape);
  // Search articles and positions share one text form, so converting this one has to give the same
  // text back.
  const unicode::ustring fourth = PositionOf(*resource, 4, 0);
  auto position =
      AskText([&](char16_t** out) { return resource->ConvertSearchArticleToPosition(fourth.c_str(), u"", 0, out); });
  EXPECT_EQ(position.result, S_OK);
  EXPECT_EQ(position.text, Narrow(fourth));
  EXPECT_EQ(resource->IsValidSearchArticle(fourth.c_str(), u""), S_OK);
  // An unknown article is answered with S_FALSE and not with a failure code.
  EXPECT_EQ(resource->IsValidSearchArticle(u"no such", u"article"), S_FALSE);

  // Nothing at the article: 1 with the outputs cleared.
  auto references = AskList([&](std::uint32_t* count, char16_t*** out) {
    return resource->ConvertSearchArticleToTextReferences(u"no such", u"", 0, count, out);
  });
  EXPECT_EQ(references.result, S_FALSE);
  EXPECT_TRUE(references.null);
  auto reference = AskText([&](char16_t** out) {
    return resource->ConvertSearchArticleToReference(u"no such", u"", u"bible", 0, out);
  });
  EXPECT_TRUE(reference.null);
}

// --- References ------------------------------------------------------------

TEST_F(WindowResourceTest, TitleBasedReferences) {
  // No search-index version in the record, so the title-based path answers; the assertion below
  // guards that.
  Record("", "<qel-resource/>");
  auto resource = OpenWindow(BibleResource(false));
  ASSERT_EQ(resource->HasStockIndexes(), 0);

  std::vector<ResUtil::CResolvedReference> matches;
  EXPECT_EQ(resource->ScoreReference(u"", 0, 0, matches, 1), 0);
  // A hit scores 100 and fills the matches. The verse lies in article 0 at offset 1, as the range
  // shows.
  EXPECT_EQ(resource->ScoreReference(u"bible.1.1.2", 0, 0, matches, 1), 100);
  ASSERT_FALSE(matches.empty());
  ASSERT_FALSE(matches.front().ranges.empty());
  EXPECT_EQ(matches.front().ranges.front().StartArticle(), 0u);
  EXPECT_EQ(matches.front().ranges.front().StartOffset(), 1u);
  // Scoring on this path keeps the reference it found; the stock path doesn't.
  EXPECT_EQ(Narrow(resource->cachedReference()), "bible.1.1.2");
  // A miss answers the negated minimum, here -50. With a minimum of 0 a miss can't be told from a
  // score of 0.
  EXPECT_EQ(resource->ScoreReference(u"bible.9.9.9", 50, 0, matches, 1), -50);

  auto found = AskText([&](char16_t** out) { return resource->ConvertReferenceToPosition(u"bible.1.2.1", 0, out); });
  EXPECT_EQ(found.result, S_OK);
  EXPECT_EQ(found.text, Narrow(PositionOf(*resource, 2, 0)));
  auto missing = AskText([&](char16_t** out) { return resource->ConvertReferenceToPosition(u"bible.9.9.9", 0, out); });
  EXPECT_EQ(missing.result, S_FALSE);
  EXPECT_TRUE(missing.null);
  // This operation is unguarded: a null out pointer is thrown as a long, whereas TestReference
  // turns it into a return code.
  EXPECT_THROW(resource->ConvertReferenceToPosition(u"bible.1.1.1", 0, nullptr), long);

  auto places = AskList([&](std::uint32_t* count, char16_t*** out) {
    return resource->GetReferencePositions(u"bible.1.1.2", 40, 0, count, out);
  });
  EXPECT_EQ(places.result, S_OK);
  EXPECT_THAT(places.texts, ::testing::ElementsAre(Narrow(PositionOf(*resource, 0, 1))));
  auto none = AskList([&](std::uint32_t* count, char16_t*** out) {
    return resource->GetReferencePositions(u"bible.1.1", 0, 0, count, out);
  });
  EXPECT_TRUE(none.null);

  // Starts at -1, so the value checked below must have been written by the call.
  std::int32_t test = -1;
  EXPECT_EQ(resource->TestReference(u"bible.1.1.1", 0, &test), S_OK);
  EXPECT_EQ(test, 4);

  std::vector<unicode::ustring> references;
  // Offsets tell the verses apart here: article 0 has bible.1.1.2 at offset 1, and article 1 has
  // bible.1.1.5 at the same offset. The function returns the number of references it put into the
  // vector.
  EXPECT_EQ(resource->DoFindReferences(SearchUtil::CArticleOffsetRange(1, 1, 0), u"bible", false, references), 1u);
  ASSERT_EQ(references.size(), 1u);
  EXPECT_EQ(Narrow(references.front()), "bible.1.1.5");
  auto at = AskText([&](char16_t** out) {
    return resource->GetReferenceForPosition(SearchUtil::CArticleOffsetRange(2, 0, 0), out, 2);
  });
  EXPECT_EQ(at.result, S_OK);
  EXPECT_EQ(at.text, "bible.1.2.1");
}

TEST_F(WindowResourceTest, StockPathReferences) {
  // A stock index whose "navindex" lists "bible.1.1.<n+1>" over article n.
  Record("", SearchIndexMetadata("2"));
  ResourceShape shape;
  shape.stockIndex = true;
  auto resource = OpenWindow(shape);
  // The rest of the test makes sense only on the stock path, so a wrong version stops it here.
  ASSERT_EQ(resource->HasStockIndexes(), 2);
  // The stock confidence stands as it is; below the minimum it is no
  // negated minimum, as the title-based path answers there.
  std::vector<ResUtil::CResolvedReference> matches;
  // Checked only for being positive, as the confidence comes from the stock index and not from
  // this class.
  const std::int32_t score = resource->ScoreReference(u"bible.1.1.2", 0, 0, matches, 1);
  EXPECT_GT(score, 0);
  EXPECT_FALSE(matches.empty());
  // A minimum of 101 can't be met; the title-based path would answer -101 for a miss.
  EXPECT_EQ(resource->ScoreReference(u"bible.1.1.2", 101, 0, matches, 1), 0) << "never the negated minimum";
  EXPECT_EQ(Narrow(resource->cachedReference()), "") << "the stock path leaves the cache alone";
  EXPECT_EQ(resource->ScoreReference(u"", 0, 0, matches, 1), 0);

  // The places are the template's.
  const auto places = AskList([&](std::uint32_t* count, char16_t*** out) {
    return resource->GetReferencePositions(u"bible.1.1.2", 40, 0, count, out);
  });
  const auto stock = AskList([&](std::uint32_t* count, char16_t*** out) {
    // The qualified name bypasses virtual dispatch and runs the base class's own version, which
    // gives the answer to compare with.
    return resource->ResUtil::CStockResource::ConvertReferenceToPositions(u"bible.1.1.2", 40, 0, count, out);
  });
  EXPECT_EQ(places.result, stock.result);
  EXPECT_EQ(places.texts, stock.texts);
  // Without this, two empty lists would count as agreement.
  EXPECT_FALSE(places.texts.empty());
}

TEST(WindowResourceNames, MapDataTypeNameAnswersWhatTheNameMapsAnswer) {
  struct Case {
    const char16_t* text;
    bool toResource;
    const char* expected;
  };
  // The letter after "strongs+" becomes a number, h to 1 and g to 2, and is repeated at the end of
  // a range: h.1234-1240 turns into 1.1234-1.1240. The way back drops the repetition. Names
  // without such a mapping come back unchanged, and null gives an empty text.
  const Case cases[] = {
      {u"strongs+h.1234-1240", true, "strg.1.1234-1.1240"},
      {u"strg.1.1234-1.1240", false, "strongs+h.1234-1240"},
      {u"topic+en.Holy_Spirit", true, "topic+en.Holy_Spirit"},
      {u"bible.1.1.1", false, "bible.1.1.1"},
      {nullptr, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(Narrow(ResUtil::MapDataTypeName(c.text, c.toResource)), c.expected);
  }
  // The variant without a direction flag maps from the resource's names to the front end's.
  EXPECT_EQ(Narrow(ResUtil::MapDataTypeNameString(Wide("strg.2.25"))), "strongs+g.25");
}

// --- Failure codes -------------------------------------------------------

TEST_F(WindowResourceTest, GuardedOperationsFailWithTheGeneralCode) {
  auto resource = OpenWindow(BibleResource(false));
  // In the guarded operations the exception for a null out pointer is caught inside and comes back
  // as a code.
  EXPECT_EQ(resource->GetTitle(nullptr), E_GENERALFAILURE);
  EXPECT_EQ(resource->GetName(nullptr), E_GENERALFAILURE);
  EXPECT_EQ(resource->DescribePosition(u"x", 0, nullptr), E_GENERALFAILURE);
  EXPECT_EQ(resource->TestReference(u"bible.1.1.1", 0, nullptr), E_GENERALFAILURE);
  // The template's unguarded operations pass the failure on.
  EXPECT_THROW(resource->ConvertPositionToReferences(u"x", u"bible", 1, 0, nullptr, nullptr), long);
  EXPECT_EQ(resource->GetAgent(IID_IUnknown, nullptr), E_GENERALFAILURE);
}

// --- Controls, agent ---------------------------------------------------------

TEST_F(WindowResourceTest, DisplaysAttachAsMainResource) {
  auto resource = OpenWindow(ResourceShape{});
  FakeDisplay popup;
  // Another control name is accepted with 0 but has no effect: the display is not told and not
  // counted.
  EXPECT_EQ(resource->AttachControl(u"popup", &popup), 0);
  EXPECT_TRUE(popup.attached.empty());
  EXPECT_EQ(resource->displayCount(), 0);

  FakeDisplay first;
  FakeDisplay second;
  EXPECT_EQ(resource->AttachControl(u"display", &first), 0);
  EXPECT_EQ(resource->AttachControl(u"display", &second), 0);
  EXPECT_EQ(resource->displayCount(), 2);
  for (FakeDisplay* display : {&first, &second}) {
    ASSERT_EQ(display->attached.size(), 1u);
    // The display receives the very resource it was attached to, once per call.
    EXPECT_EQ(display->attached.front().first, resource.get());
    EXPECT_FALSE(display->attached.front().second) << "not a pop-up";
  }
  // The answer 0 alone doesn't show whether the name was known, so the number of attachments is
  // checked as well.
  EXPECT_EQ(resource->AttachControl(u"Display", &first), 0);
  EXPECT_EQ(first.attached.size(), 1u) << "names compared exactly";

  // Caught by hand because EXPECT_THROW checks just the type, and the thrown code matters here.
  try {
    resource->AttachControl(u"display", nullptr);
    ADD_FAILURE() << "a null display is accepted";
  } catch (long code) {
    EXPECT_EQ(code, static_cast<long>(E_INVALIDARG));
  }
}

TEST_F(WindowResourceTest, OneAgentStandsForTheResource) {
  auto resource = OpenWindow(ResourceShape{});
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(resource->GetAgent(IID_IQelCycleChildAgent, &first), S_OK);
  ASSERT_EQ(resource->GetAgent(IID_IQelCycleChildAgent, &second), S_OK);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // The void pointer was filled for IQelCycleChildAgent, so this is the one type it may be cast
  // to.
  auto* agent = static_cast<IQelCycleChildAgent*>(first);
  void* child = nullptr;
  EXPECT_EQ(agent->GetChild(nullptr, IID_IUnknown, &child), S_OK);
  // The resource is cast to IUnknown before comparing, since the base's address may differ from
  // that of the whole object.
  EXPECT_EQ(child, static_cast<IUnknown*>(resource.get()));
  // The agent outlives its resource. Once the resource is gone it must answer E_UNEXPECTED and not
  // hand out the old pointer.
  resource.reset();
  EXPECT_EQ(agent->GetChild(nullptr, IID_IUnknown, &child), E_UNEXPECTED);
  // The resource did not delete the agent when it ended, so the test has to.
  delete agent;
}

// --- Citations ---------------------------------------------------------------

TEST_F(WindowResourceTest, CitationInTheFirstFormatWithoutAStyle) {
  ResourceShape shape = BibleResource(false);
  // Gives the converter some metadata to work on; without this element there is no citation data
  // and the citation fails, as a later test shows.
  shape.metadataChildren = "<dc-metadata/>";
  auto resource = OpenWindow(shape);
  // Added after the window was opened, which works because the formats are looked up when a
  // citation is made.
  FakeFormat& first = formats_.Add("APA");
  formats_.Add("MLA");
  auto cited = AskText([&](char16_t** out) {
    return resource->GetCitation(SearchUtil::CArticleOffsetRange(0, 0, 0), nullptr, u"html", out);
  });
  EXPECT_EQ(cited.result, S_OK);
  EXPECT_THAT(cited.text, StartsWith("<span id=\"__spanCitationData\">"));
  EXPECT_EQ(cited.text, "<span id=\"__spanCitationData\">APA:html</span>");
  ASSERT_EQ(first.loaded.size(), 1u);
  // The page comes from the position: article 0 at offset 0 is bible.1.1.1, and the reference
  // renderer puts "p. " before it.
  EXPECT_THAT(first.loaded.front(), HasSubstr("p. bible.1.1.1"));
  // Checked before the second citation, which would add another entry to the list.
  EXPECT_THAT(referenceRenderer_.asked, ::testing::ElementsAre("en|citation short"));

  // The user's style names the format.
  defaults_.registerDefaults({{"CitationStyle", "MLA"}});
  auto styled = AskText([&](char16_t** out) {
    return resource->GetCitation(SearchUtil::CArticleOffsetRange(0, 0, 0), nullptr, u"text", out);
  });
  EXPECT_EQ(styled.text, "<span id=\"__spanCitationData\">MLA:text</span>");
}

TEST_F(WindowResourceTest, EachCitationCarriesOnlyItsOwnPage) {
  ResourceShape shape = BibleResource(false);
  shape.metadataChildren = "<dc-metadata/>";
  auto resource = OpenWindow(shape);
  FakeFormat& format = formats_.Add("APA");
  // Two positions in one article, bible.1.1.1 and bible.1.1.3, cited through the same resource to
  // see whether the first leaves anything behind.
  for (std::uint32_t offset : {0u, 2u}) {
    char16_t* text = nullptr;
    EXPECT_EQ(resource->GetCitation(SearchUtil::CArticleOffsetRange(0, offset, 0), u"bible", u"", &text), S_OK);
    // The caller owns the text and frees it as an array.
    delete[] text;
  }
  ASSERT_EQ(format.loaded.size(), 2u);
  EXPECT_EQ(Count(format.loaded[0], "name=\"pg\""), 1);
  EXPECT_THAT(format.loaded[0], HasSubstr("p. bible.1.1.1"));
  // A count of one and not just a match: a page field left over from the first citation would make
  // it two.
  EXPECT_EQ(Count(format.loaded[1], "name=\"pg\""), 1);
  EXPECT_THAT(format.loaded[1], HasSubstr("p. bible.1.1.3"));
  EXPECT_THAT(format.loaded[1], Not(HasSubstr("bible.1.1.1")));
  // The page belongs to a single citation, so it must go into a copy; the resource's own metadata
  // is used again for the next one.
  const XmlDom::XmlElement* kept = resource->GetCitationMetadata();
  ASSERT_NE(kept, nullptr);
  EXPECT_THAT(std::string(kept->GetXml().chars()), Not(HasSubstr("pg"))) << "the resource's own data is unchanged";
}

TEST_F(WindowResourceTest, CitationFailsWithoutRendererDataOrResult) {
  ResourceShape withData = BibleResource(false);
  withData.metadataChildren = "<dc-metadata/>";
  auto resource = OpenWindow(withData);
  // The only format, hence the one at index 0, and it opens no renderer.
  formats_.Add("none", false);
  const SearchUtil::CArticleOffsetRange start(0, 0, 0);
  auto noRenderer = AskText([&](char16_t** out) { return resource->GetCitation(start, nullptr, u"", out); });
  EXPECT_EQ(noRenderer.result, S_FALSE);
  EXPECT_TRUE(noRenderer.null);

  // Destroys the formats added so far, so no reference from Add may be used after this point.
  formats_.formats.clear();
  formats_.Add("APA");
  // The renderer opens and loads its data, but this argument makes it give no text. That ends in
  // S_FALSE and null as well.
  auto noResult = AskText([&](char16_t** out) { return resource->GetCitation(start, nullptr, u"nothing", out); });
  EXPECT_EQ(noResult.result, S_FALSE);
  EXPECT_TRUE(noResult.null);

  // The working "APA" format is still in the list, so what is missing here is the resource's
  // metadata alone.
  auto withoutData = OpenWindow(BibleResource(false));
  auto noData = AskText([&](char16_t** out) { return withoutData->GetCitation(start, nullptr, u"", out); });
  EXPECT_EQ(noData.result, S_FALSE);
  EXPECT_TRUE(noData.null);
}

}  // namespace
}  // namespace window_resource_test
