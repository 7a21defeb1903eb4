// The resource once its driver has opened it: the set-up, the metadata's
// data-type list, the controls and the one feature.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/com/check.h"
#include "core/com/component.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/metadata_converter.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "layout/title/title.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/display/kardo_resource_display.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"
#include "platform/property_list.h"
#include "support/files.h"
#include "support/marc_writer.h"
#include "support/minimal_resource_writer.h"
#include "support/temp_home.h"
#include "text/langtable/language.h"
#include "text/langtable/language_list.h"

namespace vestamar::test {
namespace {

// The fixture's description of a resource file.
using ResourceShape = decltype(kjvShapedResource());

using KardoRes::CKardoResource;
using KardoRes::CKardoResourceDisplay;
using KardoRes::CKardoResourceDriver;

// One second after the cut-off used in the data-type test, which makes it the earliest version, in
// whole seconds, for which the metadata's list is filtered.
constexpr char kLaterVersion[] = "2002-08-15T00:00:01Z";

// A display control that, unlike this system's display, answers the
// display's id with a real display.
class AnsweringDisplayControl final : public Component<AnsweringDisplayControl> {
 public:
  // The pointer handed out is that of the concrete display class, so the caller must turn the void
  // pointer back into exactly that type. The display remains a member of this control and lives
  // only as long as the control does.
  HRESULT Answer(InterfaceId iid, void** out) {
    if (iid != CLSID_KardoRes_KardoResourceDisplay) return QueryInterface(iid, out);
    *out = &display;
    return S_OK;
  }
  CKardoResourceDisplay display;
};

// Wraps the control so that the display's id reaches Answer.
class DisplayControlFace final : public IUnknown {
 public:
  // Only a reference is kept, so the control must be declared before its face and outlive it.
  explicit DisplayControlFace(AnsweringDisplayControl& control) : control_(control) {}
  HRESULT QueryInterface(InterfaceId iid, void** out) override { return control_.Answer(iid, out); }

 private:
  AnsweringDisplayControl& control_;
};

// A contents or locator control: records its owner and options.
class RecordingOwnedControl final : public Component<RecordingOwnedControl, IQelHasOwnerInit> {
 public:
  // Both pointers are only noted for comparison; the control takes no ownership of them. An
  // ownerIid that is still null afterwards shows that SetOwner was not called.
  HRESULT SetOwner(InterfaceId iid, IUnknown* owner) override {
    ownerIid = iid;
    this->owner = owner;
    return S_OK;
  }
  // The option is recorded before the result is returned, so a refused option appears in the list
  // too. Tests set optionResult to an error to play a control that refuses.
  HRESULT SetOption(const char16_t* name, const char16_t* value) override {
    options.push_back(UnicodeRangeToUTF8(std::u16string_view(name)) + "=" +
                      UnicodeRangeToUTF8(std::u16string_view(value)));
    return optionResult;
  }
  InterfaceId ownerIid = nullptr;
  IUnknown* owner = nullptr;
  std::vector<std::string> options;
  HRESULT optionResult = S_OK;
};

// Building a std::string from a null pointer is undefined, so null gets a text of its own. That
// lets null program IDs be compared and printed like any others.
std::string SetupNarrow(const char* text) { return text == nullptr ? "(null)" : text; }

class KardoResourceSetupTest : public ::testing::Test {
 protected:
  // Opens the resource through the driver, which readies it.
  CKardoResource* open(const ResourceShape& shape) {
    // The running number gives each resource a separate path, so one test can open several side by
    // side.
    const std::filesystem::path path = home_.root() / ("r" + std::to_string(++files_) + ".qelres");
    writeFile(path.string(), minimalResource(shape).build());
    const std::string text = path.string();
    const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
    void* out = nullptr;
    EXPECT_EQ(driver_.OpenAtLocation(wide.c_str(), nullptr, nullptr, IID_IUnknown, &out), S_OK);
    // A void pointer cannot be cast dynamically, so it first becomes the IUnknown that was asked
    // for. If the driver gives nothing, the result is null; the checks in here do not stop the
    // test, which is why callers assert on the pointer.
    return dynamic_cast<CKardoResource*>(static_cast<IUnknown*>(out));
  }

  // The version decides whether the data-type list is filtered, and the children are XML text
  // placed in the metadata as given.
  static ResourceShape stockShape(const std::string& version, const std::string& metadataChildren) {
    ResourceShape shape;
    shape.stockIndex = true;
    shape.searchIndexVersion = std::make_optional<std::string>("1");
    shape.version = version;
    shape.metadataChildren = metadataChildren;
    return shape;
  }

  // The @name of every data-type left in the metadata, or "(no list)".
  static std::vector<std::string> dataTypeNames(const CKardoResource& resource) {
    const XmlDom::XmlElement list =
        resource.metadataElement().FindChildElement(reinterpret_cast<const XmlDom::XChar*>("data-types"));
    // A missing list is reported by a marker, because an empty vector already stands for a list
    // without entries.
    if (list.IsNull()) return {"(no list)"};
    std::vector<std::string> names;
    for (XmlDom::XmlNode node = list.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
      // Node type 1 is an element in the DOM. Other nodes, such as text between the elements, have
      // no name to read.
      if (node.GetNodeType() != 1) continue;
      names.push_back(XmlDom::XmlElement(node).GetAttribute(reinterpret_cast<const XmlDom::XChar*>("name")).chars());
    }
    return names;
  }

  // Members are destroyed in reverse order, so the driver goes before the temporary home that
  // holds the files it opened.
  TempHome home_;
  CKardoResourceDriver driver_;
  int files_ = 0;
};

TEST(ParseIsoDateTimeChars, FixedPlacesAndUtc) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  // The result is in seconds since 1970. Parts that are missing fall back to the start of the
  // period, so "2002" is 1 January. Neither the +05:00 nor the fraction changes the number. A date
  // too late for 32 bits stops at INT32_MAX, and text without a four-digit year gives 0, as null
  // does.
  const Case cases[] = {
      {"2002-08-15T00:00:00Z", 1029369600},
      {"2002", 1009843200},
      {"2002-08-15T00:00:00+05:00", 1029369600},
      {"2002-08-15T00:00:00.250Z", 1029369600},
      {"2002-13", 1041379200},  // month 13 is January of the next year
      {"2002-08-1", 1028160000},  // the day lacks a digit: read up to the month
      {"9999-12-31T23:59:59Z", INT32_MAX},
      {"02-08-15", 0},
      {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SetupNarrow(c.text));
    EXPECT_EQ(KardoRes::ParseIsoDateTimeChars(c.text), c.expected);
  }
}

TEST_F(KardoResourceSetupTest, AttachingSetsTheFlagsAndTheTitleOptions) {
  ResourceShape shape;
  shape.resourceName = "NASB95";
  CKardoResource* resource = open(shape);
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->driver(), &driver_);
  EXPECT_NE(resource->flags() & 0x4, 0u) << "a resource that is no system resource has contents";
  EXPECT_NE(resource->title()->GetOptions() & CTitle::kWindowOption, 0u);
  EXPECT_EQ(resource->title()->GetTvmLinkFlags(), CTitle::kTvmNotLinked);
  EXPECT_EQ(resource->title()->GetFirstArticle(), 0);
  // The last article is a number counted from 0, so first 0 and last 2 span three articles.
  EXPECT_EQ(resource->title()->GetLastArticle(), 2);
  ContentsEntry root{};
  EXPECT_EQ(resource->contents()->GetRootEntry(&root), S_OK);
  std::uint32_t count = 0;
  ContentsEntry children[4];
  // The root must be fetched first, since its entry is what the children are asked for. The 4 is
  // the room in the array.
  EXPECT_EQ(resource->contents()->GetChildren(root, 4, children, &count), S_OK) << "the contents have the title";

  // Stock path: the metadata says whether a "tvm" data type is linked.
  CKardoResource* linked =
      open(stockShape(kLaterVersion, "<linked-data-types><linked-data-type name='tvm'/></linked-data-types>"));
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->title()->GetTvmLinkFlags(), CTitle::kTvmLinked);
  // The version is the same as in the linked case, so the missing metadata element alone makes the
  // difference.
  CKardoResource* unlinked = open(stockShape(kLaterVersion, ""));
  ASSERT_NE(unlinked, nullptr);
  EXPECT_EQ(unlinked->title()->GetTvmLinkFlags(), CTitle::kTvmNotLinked);
}

TEST_F(KardoResourceSetupTest, TheMetadataDataTypeListKeepsWhatTheStockDataTypesProvide) {
  const std::string longName(300, 'x');
  struct Case {
    const char* name;
    std::string version;
    std::string list;
    std::vector<std::string> expected;
  };
  // Only "bible" survives the filter in these rows. The name with an apostrophe and the 300-byte
  // one check that awkward names are dropped like any unknown one. When no entry is left the list
  // element goes as well. A version equal to the cut-off is still left alone; filtering starts one
  // second later.
  const Case cases[] = {
      {"unknown names go", kLaterVersion,
       "<data-type name='bible'/><data-type name='strongs'/><data-type name=\"o'brien\"/>", {"bible"}},
      {"a 300-byte name goes", kLaterVersion, "<data-type name='" + longName + "'/><data-type name='bible'/>",
       {"bible"}},
      {"all gone takes the list", kLaterVersion, "<data-type name='strongs'/><data-type name='lemma'/>",
       {"(no list)"}},
      {"at the cut-off nothing changes", "2002-08-15T00:00:00Z", "<data-type name='strongs'/>", {"strongs"}},
      {"before it neither", "1999-01-01T00:00:00Z", "<data-type name='strongs'/>", {"strongs"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKardoResource* resource = open(stockShape(c.version, "<data-types>" + c.list + "</data-types>"));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(dataTypeNames(*resource), c.expected);
  }
}

TEST_F(KardoResourceSetupTest, ControlProgIds) {
  ResourceShape system;
  // Category 1001 makes the file a system resource, which offers the display and pop-up controls
  // but neither contents nor locator.
  system.category = 1001;
  CKardoResource* plain = open(ResourceShape{});
  CKardoResource* systemResource = open(system);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(systemResource, nullptr);
  struct Case {
    const char16_t* name;
    const char* plain;
    const char* system;
  };
  // Names are matched by exact case: "Contents" is as unknown as "toolbar".
  const Case cases[] = {
      {u"display", "KardoRes.KardoResource", "KardoRes.KardoResource"},
      {u"popup", "KardoRes.KardoResource", "KardoRes.KardoResource"},
      {u"contents", "KardoRes.QelResourceContentsControl", nullptr},
      {u"locator", "KardoRes.QelResourceLocatorControl", nullptr},
      {u"Contents", nullptr, nullptr},
      {u"toolbar", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(UnicodeRangeToUTF8(std::u16string_view(c.name)));
    // The pointer starts out as "stale" so that the comparison also proves that a refused name
    // sets it to null instead of leaving it alone.
    const char* progId = "stale";
    EXPECT_EQ(plain->GetControlProgID(c.name, &progId), c.plain != nullptr ? S_OK : S_FALSE);
    EXPECT_EQ(SetupNarrow(progId), SetupNarrow(c.plain));
    progId = "stale";
    EXPECT_EQ(systemResource->GetControlProgID(c.name, &progId), c.system != nullptr ? S_OK : S_FALSE);
    EXPECT_EQ(SetupNarrow(progId), SetupNarrow(c.system));
  }
}

TEST_F(KardoResourceSetupTest, ThisSystemsDisplayIsNotAttached) {
  CKardoResource* resource = open(ResourceShape{});
  ASSERT_NE(resource, nullptr);
  CKardoResourceDisplay display;
  for (const char16_t* name : {u"display", u"popup"}) {
    SCOPED_TRACE(UnicodeRangeToUTF8(std::u16string_view(name)));
    // The display does not answer its own id when asked through QueryInterface, so attaching ends
    // before the count is raised or a resource is set.
    EXPECT_EQ(resource->AttachControl(name, &display), E_FAIL);
    EXPECT_EQ(resource->displayCount(), 0);
    EXPECT_EQ(display.AttachedResource(), nullptr);
  }
}

TEST_F(KardoResourceSetupTest, AnsweringDisplaysAreAttached) {
  CKardoResource* resource = open(ResourceShape{});
  ASSERT_NE(resource, nullptr);
  const unicode::ustring id = resource->GetResourceIDText();
  // The driver's agent for this ID is remembered now, because the second display further down
  // replaces it.
  IQelCycleChildAgent* ownAgent = driver_.CachedAgent(id);

  AnsweringDisplayControl popup;
  DisplayControlFace popupFace(popup);
  // The pop-up goes first, while the count is still 0, so that an increase caused by it would be
  // noticed.
  EXPECT_EQ(resource->AttachControl(u"popup", &popupFace), S_OK);
  EXPECT_EQ(popup.display.AttachedResource(), resource);
  EXPECT_EQ(resource->displayCount(), 0) << "a pop-up is not counted";

  AnsweringDisplayControl first;
  DisplayControlFace firstFace(first);
  EXPECT_EQ(resource->AttachControl(u"display", &firstFace), S_OK);
  // The first display is attached to the resource that was asked, and no further object is opened
  // for it.
  EXPECT_EQ(first.display.AttachedResource(), resource);
  EXPECT_EQ(resource->displayCount(), 1);

  // A second display opens a further object over the file, which does not
  // answer the resource's id: the call fails, the object stays cached.
  AnsweringDisplayControl second;
  DisplayControlFace secondFace(second);
  // The count rises to 2 although the call fails, so displayCount counts this attempt as well as
  // the attached display. The driver then holds two resources: the one opened by the test and the
  // further one.
  EXPECT_EQ(resource->AttachControl(u"display", &secondFace), E_FAIL);
  EXPECT_EQ(second.display.AttachedResource(), nullptr);
  EXPECT_EQ(resource->displayCount(), 2);
  EXPECT_EQ(driver_.ResourceCount(), 2u);
  EXPECT_NE(driver_.CachedAgent(id), ownAgent) << "the further object took over the ID";
}

TEST_F(KardoResourceSetupTest, ContentsAndLocatorControls) {
  CKardoResource* resource = open(ResourceShape{});
  ASSERT_NE(resource, nullptr);
  RecordingOwnedControl contents;
  EXPECT_EQ(resource->AttachControl(u"contents", &contents), S_OK);
  EXPECT_EQ(contents.ownerIid, IID_IQelResourceContents);
  // The cast picks the interface that was announced by the id, so the comparison is made with the
  // pointer for that interface and not with another base of the contents object.
  EXPECT_EQ(contents.owner, static_cast<IQelResourceContents*>(resource->contents()));
  EXPECT_EQ(contents.options, std::vector<std::string>{"auto-sync=yes"});

  RecordingOwnedControl locator;
  // The locator gets the same owner as the contents control but no option; only the contents
  // control is told to synchronise.
  EXPECT_EQ(resource->AttachControl(u"locator", &locator), S_OK);
  EXPECT_EQ(locator.ownerIid, IID_IQelResourceContents);
  EXPECT_TRUE(locator.options.empty());

  RecordingOwnedControl refusing;
  // The owner is accepted and only the option refused, which is enough to make the whole call
  // fail.
  refusing.optionResult = E_NOTIMPL;
  EXPECT_EQ(resource->AttachControl(u"contents", &refusing), E_FAIL);

  // This control does not offer the interface through which an owner is set, so it cannot serve as
  // a contents control.
  AnsweringDisplayControl notOwned;
  EXPECT_EQ(resource->AttachControl(u"contents", &notOwned), E_FAIL);
  EXPECT_EQ(resource->AttachControl(u"contents", nullptr), E_FAIL);
  EXPECT_EQ(resource->AttachControl(u"toolbar", &contents), E_INVALIDARG);
  EXPECT_EQ(resource->AttachControl(u"toolbar", nullptr), E_FAIL) << "the null control is checked first";

  ResourceShape system;
  system.category = 1001;
  CKardoResource* systemResource = open(system);
  ASSERT_NE(systemResource, nullptr);
  RecordingOwnedControl ignored;
  // A system resource answers S_OK but neither sets an owner nor passes an option, so success
  // alone does not show that the control was connected.
  EXPECT_EQ(systemResource->AttachControl(u"contents", &ignored), S_OK);
  EXPECT_EQ(ignored.ownerIid, nullptr);
  EXPECT_TRUE(ignored.options.empty());
}

TEST_F(KardoResourceSetupTest, TheHotSpotGraphicFeature) {
  CKardoResource* resource = open(ResourceShape{});
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->HasFeature(u"HotSpotGraphic"), S_OK);
  EXPECT_EQ(resource->HasFeature(u"hotspotgraphic"), S_FALSE);
  EXPECT_EQ(resource->HasFeature(nullptr), S_FALSE);

  WideStrListHolder names;
  ASSERT_EQ(resource->GetFeatures(names.countSlot(), names.textsSlot()), S_OK);
  // Asserted, because the next line reads the first entry.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(std::u16string(names[0]), u"HotSpotGraphic");

  // A non-null start value shows that a refused feature name clears the pointer.
  void* out = &names;
  EXPECT_EQ(resource->GetFeature(u"hotspotgraphic", IID_IUnknown, &out), S_FALSE);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(resource->GetFeature(u"HotSpotGraphic", IID_IUnknown, &out), S_OK);
  ASSERT_NE(out, nullptr);
  // The feature object belongs to the caller, who deletes it through the interface it was asked
  // for. The pointer keeps its old value after that, so the null check at the end proves that the
  // failing call overwrites it.
  delete static_cast<IUnknown*>(out);
  EXPECT_EQ(resource->GetFeature(u"HotSpotGraphic", IID_IQelResource, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

TEST_F(KardoResourceSetupTest, SettingsGiveTheTitleItsSizes) {
  CKardoResource* resource = open(ResourceShape{});
  ASSERT_NE(resource, nullptr);
  // This control offers only the owner interface and no settings, and the title still receives its
  // sizes.
  RecordingOwnedControl callback;
  EXPECT_EQ(resource->SetSettingsCallback(&callback), S_OK);
  EXPECT_EQ(resource->title()->GetSizeParameters(), std::make_pair(25600u, 4096u));

  CKardoResource* searching = open(ResourceShape{});
  ASSERT_NE(searching, nullptr);
  // The flag has to be set before the callback is given, since the callback is what triggers the
  // sizing. With it the call answers S_FALSE and the title's sizes stay 0.
  searching->setFlags(searching->flags() | CKardoResource::kOptimizedForSearching);
  EXPECT_EQ(searching->SetSettingsCallback(&callback), S_FALSE);
  EXPECT_EQ(searching->title()->GetSizeParameters(), std::make_pair(0u, 0u));
  EXPECT_EQ(searching->SetCitationRendererCallback(&callback), S_OK);
  EXPECT_EQ(searching->SetCitationRendererCallback(nullptr), E_FAIL);
}

// A metadata converter that records what it is asked and answers every
// conversion with a "citation-data" element tagged "xx".
class CountingConverter final : public IQelMetadataConverter {
 public:
  // The list of calls belongs to the test, so the record can be read there whatever becomes of the
  // converter.
  explicit CountingConverter(std::vector<std::u16string>& calls) : calls_(calls) {}
  // The pointer is converted to the interface before it is stored as void, so the receiver can
  // cast it straight back.
  HRESULT QueryInterface(InterfaceId iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IQelMetadataConverter ? static_cast<IQelMetadataConverter*>(this)
                                                                    : nullptr;
    return *out != nullptr ? S_OK : E_NOINTERFACE;
  }
  HRESULT Convert(const char16_t* fromForm, const void*, const char16_t* toForm, const char16_t* sensitivity,
                  void** result) override {
    // One string holds a whole request, for example "usmarc-base64>citation-qel/long": source
    // form, target form and sensitivity.
    calls_.push_back(std::u16string(fromForm) + u">" + toForm + u"/" + sensitivity);
    // The tag "xx" marks the converter's own output. If the document ends up with another
    // language, the resource has replaced it.
    std::string xml = "<citation-data xml:lang=\"xx\"><title>T</title></citation-data>";
    const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
    *result = new XmlDom::XmlElement(document.GetDocumentElement());
    return S_OK;
  }
  HRESULT TestConversion(const char16_t*, const char16_t*) override { return S_OK; }

 private:
  std::vector<std::u16string>& calls_;
};

std::string Base64(const std::string& bytes) { return platform::encodeBase64({bytes.begin(), bytes.end()}); }

std::string CitationLanguage(const XmlDom::XmlElement* citation) {
  // Three outcomes are kept apart: no document, a document without a language tag, and the tag
  // itself.
  if (citation == nullptr) return "(none)";
  const XmlDom::XmlString lang = citation->GetAttributeNS("http://www.w3.org/XML/1998/namespace", "lang");
  return lang.IsNull() ? "(no tag)" : lang.chars();
}

TEST_F(KardoResourceSetupTest, TheCitationDocumentComesFromTheFirstStepThatGivesOne) {
  // The language table gives the title its language (1033, "en-US").
  struct UnloadLanguages {
    // The destructor runs on every way out of the test, including a failed assertion, so the
    // loaded language table does not reach the tests that follow.
    ~UnloadLanguages() { CLanguage::UnloadLanguages(); }
  } unload;
  ASSERT_TRUE(LoadLanguageList());
  // Field 245 carries the title, and the scheme attribute matches the "usmarc-base64" form that
  // the converter is asked for.
  const std::string marc =
      "<marc-record scheme=\"base64\">" +
      Base64(WriteMarcRecord({{245, MarcDataField('1', '0', {{'a', "A Sample Title"}})}})) + "</marc-record>";
  ResourceShape titleOnly;
  titleOnly.metadataChildren = marc;
  // The shape equals that of the first row, so when nothing is converted it is due to the
  // searching flag and not to the metadata.
  ResourceShape searching = stockShape("2008-04-01T12:00:00Z", marc);
  struct Case {
    const char* what;
    ResourceShape shape;
    bool searchingOnly;
    std::vector<std::u16string> calls;
    std::string language;  // of the document built
  };
  // The first row ends with "en-US" instead of "xx": the stock path uses the record with
  // sensitivity "long" and then applies the title's language. The two rows after it use "basic"
  // and keep the converter's tag.
  const Case cases[] = {
      {"a stock resource's metadata record, tagged with the title's language",
       stockShape("2008-04-01T12:00:00Z", marc), false, {u"usmarc-base64>citation-qel/long"}, "en-US"},
      {"a stock resource with Dublin Core only: the stock template's",
       stockShape("2008-04-01T12:00:00Z", "<dc-metadata/>"), false, {u"dc-qel>citation-qel/basic"}, "xx"},
      {"no stock index: the metadata's record through the stock template", titleOnly, false,
       {u"usmarc-base64>citation-qel/basic"}, "xx"},
      {"opened for searching only: nothing", searching, true, {}, "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKardoResource* resource = open(c.shape);
    ASSERT_NE(resource, nullptr);
    // The flag and the converter source must both be in place before the callback is set, because
    // setting it builds the document.
    if (c.searchingOnly) resource->setFlags(resource->flags() | CKardoResource::kOptimizedForSearching);
    std::vector<std::u16string> calls;
    // The source makes a new converter each time it is asked, and all of them write to this row's
    // list, so a repeated conversion would add a second entry.
    resource->SetConverterSource([&calls]() -> IUnknown* { return new CountingConverter(calls); });
    RecordingOwnedControl callback;
    EXPECT_EQ(resource->SetCitationRendererCallback(&callback), S_OK);
    EXPECT_EQ(calls, c.calls);
    if (!c.searchingOnly) {
      EXPECT_EQ(CitationLanguage(resource->GetCitationMetadata()), c.language);
    }
    // Built once: a second callback converts nothing more.
    EXPECT_EQ(resource->SetCitationRendererCallback(&callback), S_OK);
    EXPECT_EQ(calls, c.calls);
  }
}

}  // namespace
}  // namespace vestamar::test
