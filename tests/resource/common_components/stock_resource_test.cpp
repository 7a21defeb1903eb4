// The stock answers of a resource through its interfaces: a container-less
// resource given a metadata document and a search index written by the test
// writers. Syntaxes come from the definitions that stock_data_types_test.cpp
// installs in this program's data root ("x" a numeric hierarchy); the index
// orders its keys through the data type manager double.
#include "resource/stock/stock_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/metadata_converter.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "refs/system/bible_reference_data.h"
#include "files/input/mem_file.h"
#include "resource/efs/efs_resource.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/stock/reference_handlers.h"
#include "support/data_type_manager_double.h"
#include "support/datatype_index_writer.h"
#include "support/files.h"
#include "support/ix_writer.h"
#include "support/minimal_resource_writer.h"
#include "support/stand_in_driver.h"
#include "support/common_components_home.h"
#include "../../searchindex/navigation_fixture.h"

namespace vestamar::test {
namespace {

using navigation::DataTypeOf;
using SearchUtil::CArticleOffsetRange;

// A null pointer becomes the text "(null)" instead of being read, so callers can pass optional
// arguments and unset results straight in. Other text must be zero-terminated, because the view
// finds its own length.
std::string StockNarrow(const char16_t* text) {
  return text == nullptr ? std::string("(null)") : UnicodeRangeToUTF8(std::u16string_view(text));
}

// A resolver that finds a place without naming a confidence.
int ResolveFeebly(SearchUtil::CNavigationIndex&, const SearchUtil::CTerm&, std::vector<CArticleOffsetRange>& ranges) {
  // The term is ignored, so any reference of this type is found at 4:0 to 4:5. That is why the
  // scoring test can ask for "feeble.3" although the index stores just "1".
  ranges.emplace_back(4, 0, 4, 5);
  return 0;
}
// A namespace-scope object, constructed before the tests of this file run and alive until the
// program ends, so the resolver is not tied to a single test.
const ResUtil::ReferenceResolverRegistration kFeeble(u"feeble", &ResolveFeebly);

// Plays two parts: the service provider behind a resource, where its one useful answer is the data
// type manager, and in the callback test an object that is accepted as a settings callback but
// refused as a citation renderer.
class StockServices final : public Component<StockServices, IQelServiceProvider, IQelDataTypeManagerProvider> {
 public:
  HRESULT QueryService(const char16_t*, InterfaceId, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Folds the double's result into two codes: any success becomes S_OK, any failure S_FALSE.
  // S_FALSE counts as success for SUCCEEDED, so a caller has to compare with S_OK to know that it
  // got a manager.
  HRESULT QueryDataTypeManager(InterfaceId iid, void** out) override {
    return dtm.QueryInterface(iid, out) >= 0 ? S_OK : S_FALSE;
  }
  DataTypeManagerDouble dtm;
};

// The metadata converter scripted: MARC converts unless told to fail,
// Dublin Core always; each result names its source.
class ScriptedConverter final : public Component<ScriptedConverter, IQelMetadataConverter> {
 public:
  // The call log is borrowed, not owned. The vector must outlive the converter, which may be kept
  // by the resource that asked for it.
  explicit ScriptedConverter(bool marcFails, std::vector<std::string>* calls) : marcFails_(marcFails), calls_(calls) {}
  HRESULT Convert(const char16_t* from, const void*, const char16_t* to, const char16_t* options,
                  void** result) override {
    // Logged before the failure check, so a failed attempt counts too. An entry reads like
    // "usmarc-base64>citation-qel:basic".
    calls_->push_back(StockNarrow(from) + ">" + StockNarrow(to) + ":" + StockNarrow(options));
    if (marcFails_ && std::u16string_view(from) == u"usmarc-base64") return E_FAIL;
    // The "from" attribute carries the source format into the result, which lets the test see
    // which of two conversions was kept.
    std::string xml = "<citation from=\"" + StockNarrow(from) + "\"/>";
    // The element goes out as a raw heap pointer that nothing here keeps or deletes, so the
    // receiver takes it over. The local document is gone by the time the test reads the attribute,
    // so the element must keep its tree alive itself.
    XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
    *result = new XmlDom::XmlElement(document.GetDocumentElement());
    return S_OK;
  }
  // Agrees to any pair of formats even when MARC is set to fail, so that failure shows up in
  // Convert alone.
  HRESULT TestConversion(const char16_t*, const char16_t*) override { return S_OK; }

 private:
  bool marcFails_;
  std::vector<std::string>* calls_;
};

// Apart from the settings hook it implements no interface method of its own, so the answers under
// test come from the base classes. The constructor supplies what a container would otherwise hold.
class StockOnlyResource final
    : public Component<StockOnlyResource, IQelResource, IQelHasMetadata, IQelResourcePositionInfo,
                       IQelResourcePositionCompare, IQelResourceReferenceInfo, IQelResourceReferenceExplore,
                       IQelResourceReferenceConvert, IQelServiceProviderConsumer,
                       IQelResourceSettingsCallbackConsumer, IQelResourceCitationRendererCallbackConsumer>,
      public ResUtil::CEfsResource {
 public:
  explicit StockOnlyResource(std::string metadataXml) {
    // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot be
    // used in a constructor. A bad document is reported and construction goes on.
    EXPECT_TRUE(ParseMetadataDocument(
        XmlDom::ParseXmlMemory(metadataXml.data(), static_cast<int>(metadataXml.size()), 1)));
    NavigationIndexContent content;
    // The gaps matter to the tests: "x" has 1.2 at 10 to 20 and 1.5 at 40 to 50 of article 1, with
    // nothing between them, so 1.5 is the next sibling of 1.2 and one range can cover both.
    content.dataTypes = {
        DataTypeOf(u"bible", navigation::BibleStored()),
        DataTypeOf(u"feeble", {{u"1", {4, 0, 4, 5}}}),
        DataTypeOf(u"x", {{u"1.2", {1, 10, 1, 20}}, {u"1.5", {1, 40, 1, 50}}}),
    };
    // "page.3" lies in three places.
    NavigationDataType page;
    page.name = u"page";
    // The numbers come in fours: start article, start offset, end article, end offset. The first
    // place is therefore 5:0 to 5:5.
    page.references.push_back({u"3", {5, 0, 5, 5, 6, 0, 6, 5, 7, 0, 7, 5}, 0});
    // The same three places again, seen from the position side: one span per article, each naming
    // reference "3", so lookups by reference and by position agree.
    for (std::uint32_t article : {5u, 6u, 7u}) {
      NavigationSpan span;
      span.range[0] = article;
      span.range[2] = article;
      span.range[3] = 5;
      span.references = {u"3"};
      page.spans.push_back(span);
    }
    content.dataTypes.push_back(page);
    // The bytes must be complete before the file is built over their address, and must not be
    // reassigned afterwards.
    bytes_ = IxWriter(3).level(10).subIndex("navindex", navigationIndexRecord(content)).build();
    file_ = std::make_unique<input::MemFile<util::op::Noop>>(bytes_.data(), bytes_.size());
    SetUpStockIndexes(file_.get());
    SetServiceProvider(&services_);
  }

  // Counts runs of the settings hook; setting a callback and clearing it again each add one.
  int settingsSteps = 0;

 protected:
  HRESULT ApplySettingsStep() override {
    ++settingsSteps;
    return S_OK;
  }

 private:
  // Members are destroyed in reverse order, so the file goes before the bytes it was built over.
  // Keep the two in this order.
  Bytes bytes_;
  std::unique_ptr<input::MemFile<util::op::Noop>> file_;
  StockServices services_;
};

// Holds no guid, sort title, version or citation record, because the tests check what is answered
// when these are absent. The title is in lower case to show that "The Stock" is produced by the
// resource.
const std::string kPlainMetadata =
    "<qel-resource><header><title xml:lang=\"en\">the stock</title></header><metadata/>"
    "<manifest/></qel-resource>";

// Takes over the text: the holder frees it on return, after the copy is made. The caller's pointer
// is dangling from then on, until the next call overwrites it.
std::string TakeText(char16_t* text) {
  WideStrArrayHolder holder(text);
  return text == nullptr ? std::string("(null)") : StockNarrow(text);
}

// Frees both levels of the allocation, each text through TakeText and then the array itself. The
// tests call it after S_OK; after S_FALSE they leave the list alone.
std::vector<std::string> TakeList(std::uint32_t count, char16_t** list) {
  std::vector<std::string> texts;
  for (std::uint32_t i = 0; i < count; ++i) texts.push_back(TakeText(list[i]));
  delete[] list;
  return texts;
}

TEST(StockResource, MetadataAnswers) {
  StockOnlyResource resource(kPlainMetadata);
  IQelResource* asResource = InterfaceCast<IQelResource>(&resource);
  ASSERT_NE(asResource, nullptr);
  char16_t* text = nullptr;
  EXPECT_EQ(asResource->GetTitle(&text), S_OK);
  EXPECT_EQ(TakeText(text), "The Stock");
  EXPECT_EQ(asResource->GetSortTitle(&text), S_OK);
  EXPECT_EQ(TakeText(text), "The Stock") << "no sort title: the title";
  EXPECT_EQ(asResource->IsAvailable(), S_OK);

  IQelHasMetadata* metadata = InterfaceCast<IQelHasMetadata>(&resource);
  // A non-null dummy value, so the null check below proves that the call cleared the pointer even
  // though it found nothing.
  text = reinterpret_cast<char16_t*>(1);
  EXPECT_EQ(metadata->GetGuid(&text), S_FALSE) << "no guid";
  EXPECT_EQ(text, nullptr);
  // Starting at -1 shows that 0 was really written. A missing version counts as 0 with S_OK,
  // unlike the missing guid, which gives S_FALSE.
  std::int32_t version = -1;
  EXPECT_EQ(metadata->GetVersion(&version), S_OK);
  EXPECT_EQ(version, 0);
  EXPECT_EQ(metadata->GetGuid(nullptr), E_POINTER);
  void* element = nullptr;
  EXPECT_EQ(metadata->GetMetadataElement(nullptr, &element), S_OK);
  ASSERT_NE(element, nullptr);
  EXPECT_FALSE(static_cast<XmlDom::XmlElement*>(element)->IsNull());
}

TEST(StockResource, PositionsAndReferences) {
  StockOnlyResource resource(kPlainMetadata);
  auto* positions = InterfaceCast<IQelResourcePositionCompare>(&resource);
  // Neither expected result is 7, so a call that left the value alone would be noticed.
  std::int32_t order = 7;
  EXPECT_EQ(positions->ComparePositions(u"HVR-AOL:1.10.5", u"HVR-AOL:1.10.5", 0, &order), S_OK);
  EXPECT_EQ(order, 0) << "a position against itself";
  EXPECT_EQ(positions->ComparePositions(u"HVR-AOL:1.10.5", u"HVR-AOL:2.0.0", 0, &order), S_OK);
  EXPECT_EQ(order, -1);
  // Text that is no position gives S_FALSE, not an error code.
  EXPECT_EQ(positions->ComparePositions(u"HVR-AOL:1.10.5", u"nowhere", 0, &order), S_FALSE);
  EXPECT_EQ(InterfaceCast<IQelResourcePositionInfo>(&resource)->IsValidPosition(u"nowhere"), S_FALSE);

  auto* convert = InterfaceCast<IQelResourceReferenceConvert>(&resource);
  char16_t* text = nullptr;
  ASSERT_EQ(convert->ConvertReferenceToPosition(u"bible.1.1.2", 0, &text), S_OK);
  const std::string position = TakeText(text);
  EXPECT_EQ(position, "HVR-AOL:1.10.0");
  EXPECT_EQ(convert->ConvertPositionToReference(u"HVR-AOL:1.10.0", u"bible", 0, &text), S_OK);
  EXPECT_EQ(TakeText(text), "bible.1.1.2") << "and back";

  auto* explore = InterfaceCast<IQelResourceReferenceExplore>(&resource);
  EXPECT_EQ(explore->CanExploreReference(u"x.1.2"), S_OK);
  EXPECT_EQ(explore->CanExploreReference(u"page.3"), S_FALSE);
  // Siblings are the references that the index holds, not the next number: 1.3 and 1.4 are absent,
  // so the answer is 1.5.
  EXPECT_EQ(explore->GetRelatedReference(u"x.1.2", 4, 0, &text), S_OK);
  EXPECT_EQ(TakeText(text), "x.1.5") << "the next sibling";

  // Two hierarchical references at one place: one range text, or both.
  EXPECT_EQ(convert->ConvertPositionToReference(u"HVR-AOL:1.10.40", u"x", 0, &text), S_OK);
  EXPECT_EQ(TakeText(text), "x.1.2-1.5");
  std::uint32_t count = 0;
  char16_t** list = nullptr;
  EXPECT_EQ(convert->ConvertPositionToReferences(u"HVR-AOL:1.10.40", u"x", 1, 0, &count, &list), S_OK);
  EXPECT_EQ(TakeList(count, list), (std::vector<std::string>{"x.1.2", "x.1.5"})) << "the count does not limit";
  EXPECT_EQ(convert->ConvertPositionToReferences(u"HVR-AOL:1.10.40", u"x", 0, 0, &count, &list), S_FALSE);

  // Three places, at most two.
  EXPECT_EQ(convert->ConvertReferenceToPositions(u"page.3", 2, 0, &count, &list), S_OK);
  // A converted position names just the start of a place, with length 0: 5:0 to 5:5 becomes 5.0.0.
  // The third place, in article 7, is cut off by the maximum.
  EXPECT_EQ(TakeList(count, list), (std::vector<std::string>{"HVR-AOL:5.0.0", "HVR-AOL:6.0.0"}));
  EXPECT_EQ(convert->ConvertReferenceToPositions(u"page.3", 0, 0, &count, &list), S_FALSE);

  // A caret at offset 12 of article 1 lies inside x.1.2. The entries of "feeble" and "page" are in
  // articles 4 to 7, so their names are missing from the list.
  EXPECT_EQ(convert->ConvertPositionToTextReferences(u"HVR-AOL:1.12.0", 0, &count, &list), S_OK);
  EXPECT_EQ(TakeList(count, list), (std::vector<std::string>{"bible", "x"}));
}

TEST(StockResource, ScoresAndCachesTheFirstMatch) {
  StockOnlyResource resource(kPlainMetadata);
  auto* info = InterfaceCast<IQelResourceReferenceInfo>(&resource);
  std::int32_t score = 0;
  // A match below the minimum still returns S_OK, but the score is the minimum negated, here -60,
  // and not the 40 that was reached.
  EXPECT_EQ(info->ScoreReference(u"feeble.3", 60, 0, &score), S_OK);
  EXPECT_EQ(score, -60) << "found with 40, below the minimum";
  EXPECT_EQ(info->ScoreReference(u"bible.1.1.2", 60, 0, &score), S_OK);
  EXPECT_EQ(score, 100);
  // The cache holds the place of the accepted reference, although the weak match in article 4 was
  // scored first.
  EXPECT_EQ(StockNarrow(resource.cachedPosition().c_str()), "HVR-AOL:1.10.0");

  // The cached answer comes with 0, as a fresh one does.
  auto* convert = InterfaceCast<IQelResourceReferenceConvert>(&resource);
  char16_t* text = nullptr;
  EXPECT_EQ(convert->ConvertReferenceToPosition(u"bible.1.1.2", 0, &text), S_OK);
  EXPECT_EQ(TakeText(text), "HVR-AOL:1.10.0");
  // The text of the previous answer has been freed, so the pointer has to come back null here. An
  // empty reference is S_FALSE when converted, but S_OK with score 0 when scored.
  EXPECT_EQ(convert->ConvertReferenceToPosition(u"", 0, &text), S_FALSE);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(info->ScoreReference(u"", 0, 0, &score), S_OK);
  EXPECT_EQ(score, 0);
}

TEST(StockResource, Callbacks) {
  StockOnlyResource resource(kPlainMetadata);
  // Declared after the resource and so destroyed before it. The test clears the settings callback
  // again, which leaves the resource no pointer to a dead object.
  StockServices other;
  auto* settings = InterfaceCast<IQelResourceSettingsCallbackConsumer>(&resource);
  EXPECT_EQ(settings->SetSettingsCallback(&other), S_OK);
  EXPECT_EQ(resource.GetSettingsCallback(), static_cast<IUnknown*>(&other));
  EXPECT_EQ(settings->SetSettingsCallback(nullptr), S_OK);
  EXPECT_EQ(resource.GetSettingsCallback(), nullptr);
  EXPECT_EQ(resource.settingsSteps, 2);

  auto* citation = InterfaceCast<IQelResourceCitationRendererCallbackConsumer>(&resource);
  // Null is treated differently by the two setters: the settings callback accepts it with S_OK as
  // a way to clear, this one answers S_FALSE.
  EXPECT_EQ(citation->SetCitationRendererCallback(nullptr), S_FALSE);
  EXPECT_EQ(citation->SetCitationRendererCallback(&other), E_NOINTERFACE) << "no renderer callback";
  EXPECT_EQ(resource.GetCitationRendererCallback(), nullptr);
  EXPECT_NE(resource.GetServiceProvider(), nullptr);
}

TEST(StockResource, CitationMetadataPrefersMarc) {
  const std::string both =
      "<qel-resource><metadata><marc-record>AAAA</marc-record><dc-metadata/></metadata><manifest/></qel-resource>";
  // Both records are present in each round. When MARC converts, one call is logged; when it fails,
  // Dublin Core is tried next and the log holds two.
  for (const bool marcFails : {false, true}) {
    // Declared before the resource, so that it outlives any converter the resource still holds.
    std::vector<std::string> calls;
    StockOnlyResource resource(both);
    resource.SetConverterSource([&]() -> IUnknown* { return new ScriptedConverter(marcFails, &calls); });
    const XmlDom::XmlElement* element = resource.GetCitationMetadata();
    ASSERT_NE(element, nullptr) << marcFails;
    EXPECT_EQ(std::string(element->GetAttribute(reinterpret_cast<const XmlDom::XChar*>("from")).chars()),
              marcFails ? "dc-qel" : "usmarc-base64");
    // The same pointer comes back, and the call count checked below shows that no second
    // conversion ran.
    EXPECT_EQ(resource.GetCitationMetadata(), element) << "built once";
    EXPECT_EQ(calls.front(), "usmarc-base64>citation-qel:basic");
    EXPECT_EQ(calls.size(), marcFails ? 2u : 1u);
  }
  StockOnlyResource none(kPlainMetadata);
  none.SetConverterSource([]() -> IUnknown* { return nullptr; });
  EXPECT_EQ(none.GetCitationMetadata(), nullptr);
}

// The stock variant of the minimal resource opened by path and asked
// through its interfaces.
TEST(StockResource, OpenedByPath) {
  // The conversions name verses through the shipped Bible reference data.
  ASSERT_TRUE(refs::LoadBibleReferenceData());
  // A folder of its own in the program's home. A stand-in home would root
  // the shared components, made on their first use, in a folder gone after
  // this test, and every later test of the program would find no data types.
  const std::filesystem::path folder = CommonComponentsHome() / "opened-by-path";
  // Removes what an earlier run may have left, so the resource and its caches start fresh.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  MinimalResourceSpec spec;
  spec.stockIndex = true;
  spec.searchIndexVersion = std::make_optional<std::string>("3");
  const std::filesystem::path file = folder / "stock.qelres";
  writeFile(file.string(), minimalResource(spec).build());
  const std::string path = file.string();
  // The driver and the services are passed to the resource by address, so they are declared first
  // and destroyed after it.
  StandInDriver driver((folder / "caches").string());
  StockServices services;
  KardoRes::CKardoResource resource;
  resource.SetParent(&driver);
  ASSERT_EQ(resource.OpenByPath(UTF8ToUString(path.data(), path.size()).c_str()), 0);
  resource.SetServiceProvider(&services);

  void* answer = nullptr;
  // The answer is an untyped pointer, so the cast that follows must name exactly the interface
  // whose id is asked for here.
  ASSERT_EQ(resource.QueryInterface(IID_IQelResourceReferenceConvert, &answer), S_OK);
  auto* convert = static_cast<IQelResourceReferenceConvert*>(answer);
  char16_t* text = nullptr;
  ASSERT_EQ(convert->ConvertReferenceToPosition(u"bible.1.1.2", 0, &text), S_OK);
  const std::string position = TakeText(text);
  EXPECT_EQ(position, "HVR-AOL:1.0.0") << "article 1";
  // The way back starts from the text just returned, not from a literal, so this is a true round
  // trip.
  const unicode::ustring widePosition = UTF8ToUString(position.data(), position.size());
  EXPECT_EQ(convert->ConvertPositionToReference(widePosition.c_str(), u"bible", 0, &text), S_OK);
  EXPECT_EQ(TakeText(text), "bible.1.1.2") << "and back";

  ASSERT_EQ(resource.QueryInterface(IID_IQelResourceReferenceInfo, &answer), S_OK);
  auto* info = static_cast<IQelResourceReferenceInfo*>(answer);
  std::int32_t test = 0;
  EXPECT_EQ(info->TestReference(u"bible.1.1.2", 0, &test), S_OK);
  EXPECT_EQ(test, 4);
  // An absent reference is no error: the call succeeds and overwrites the earlier 4 with 0.
  EXPECT_EQ(info->TestReference(u"bible.9.1.1", 0, &test), S_OK);
  EXPECT_EQ(test, 0);
  std::uint32_t count = 0;
  char16_t** names = nullptr;
  EXPECT_EQ(info->GetReferenceDataTypes(&count, &names), S_OK);
  EXPECT_EQ(TakeList(count, names), std::vector<std::string>{"bible"});

  // Asked after its container closed, the resource reads nothing freed (a
  // small file was read whole, so it may still answer).
  resource.CloseResourceFile();
  // The result is not checked, since either outcome is allowed. TakeText frees a text if one came
  // back and copes with null.
  convert->ConvertReferenceToPosition(u"bible.1.1.3", 0, &text);
  TakeText(text);
}

}  // namespace
}  // namespace vestamar::test
