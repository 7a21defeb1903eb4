// Citation formats, the metadata converter and pericope sets for pages, over
// fixture formats and sets catalogued by a file manager held in memory and a
// catalogue of resources held in memory. The conformance scripts
// tests/js/library_tools/*.js run here with `CitationFormats`,
// `MetadataConverter`, `PericopeSets`, `MSXML`, `HTML` (the script
// utilities' HTML) and a `Host` of test controls as globals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridge/citation_formats.h"
#include "bridge/librarian_objects.h"
#include "bridge/pericope_sets.h"
#include "bridge/script_util.h"
#include "bridge/script_xslt.h"
#include "core/com/component.h"
#include "core/com/wide_str.h"
#include "core/interfaces/pericope_sets.h"
#include "core/script/script_arguments.h"
#include "core/unicode/utf8.h"
#include "memory_catalogue.h"
#include "platform/script_context.h"
#include "platform/user_defaults.h"
#include "support/captured_log.h"
#include "support/data_type_file_writer.h"
#include "support/data_type_manager_double.h"
#include "support/fake_file_manager.h"
#include "support/files.h"
#include "support/marc_writer.h"
#include "support/pericope_set_writer.h"
#include "support/temp_home.h"
#include "tools/metadata/marc_xml.h"
#include "tools/pericopes/qel_pericope_sets.h"

namespace library_tools_test {
namespace {

namespace fs = std::filesystem;
using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using vestamar::test::PericopeFixture;

// A format whose bibliography is its name and the book title.
std::string Format(const std::string& name, const std::string& title) {
  return "<citation-format owner=\"Vestamar\" creator=\"Tester\" version=\"2006-05-01T00:00:00Z\" guid=\"G-" + name +
         "\"><metadata><title xml:lang=\"en\" sort-as=\"" + title + "\">" + title +
         "</title></metadata><implementation style=\"bibliographic\">" + name +
         ": $(Field,bt)</implementation></citation-format>";
}

std::string Metadata(const std::string& inner) {
  return "<qel-resource><metadata>" + inner + "</metadata></qel-resource>";
}

std::string DublinCore(const std::string& title) {
  return "<dc-metadata><dc-element name=\"dc.title\">" + title + "</dc-element></dc-metadata>";
}

std::string MarcBase64(const std::string& title) {
  const std::string record =
      vestamar::test::WriteMarcRecord({{8, "850101s1998    enk           000 0 eng d"},
                                       {245, vestamar::test::MarcDataField('0', '0', {{'a', title}})}});
  return unicode::Utf8(MarcUtil::MarcTextFromBytes(record, true));
}

// An engine list of `size` pericopes that counts how often it is asked for
// its count; its pericopes have a title and nothing else. The count is
// shared: the script engine frees the list and the host in either order.
class CountingList final : public Component<CountingList, DIQelPericopes> {
 public:
  CountingList(std::uint32_t size, std::shared_ptr<int> calls) : size_(size), calls_(std::move(calls)) {}

  HRESULT Application(void** out) override { return *out = nullptr, S_OK; }
  HRESULT Parent(void** out) override { return *out = nullptr, S_OK; }
  HRESULT Count(std::uint32_t* count) override {
    ++*calls_;
    *count = size_;
    return S_OK;
  }
  HRESULT Item(std::uint32_t position, void** pericope) override;
  HRESULT Enumerator(void** out) override { return *out = nullptr, E_NOTIMPL; }
  HRESULT Length(std::uint32_t* count) override { return Count(count); }
  HRESULT GetRange(std::uint32_t, std::uint32_t, void**, std::uint32_t* fetched) override {
    return *fetched = 0, E_NOTIMPL;
  }

 private:
  std::uint32_t size_;
  std::shared_ptr<int> calls_;
};

// A pericope that knows its title only: no reference, no set, no index.
class TitleOnly final : public Component<TitleOnly, DIQelPericope> {
 public:
  explicit TitleOnly(std::uint32_t position) : title_(u"Untold " + std::u16string(1, u'0' + position % 10)) {}
  HRESULT Application(void** out) override { return *out = nullptr, S_OK; }
  HRESULT Parent(void** out) override { return *out = nullptr, S_OK; }
  HRESULT Title(char16_t** title) override { return *title = WideStrDup(title_.c_str()), S_OK; }
  HRESULT Reference(char16_t** reference) override { return *reference = nullptr, S_OK; }
  HRESULT PericopeSet(void** set) override { return *set = nullptr, E_FAIL; }
  HRESULT Index(std::uint32_t*) override { return E_FAIL; }

 private:
  std::u16string title_;
};

HRESULT CountingList::Item(std::uint32_t position, void** pericope) {
  *pericope = position < size_ ? static_cast<DIQelPericope*>(new TitleOnly(position)) : nullptr;
  return S_OK;
}

// Three pericope sets: Gospel headings and a lectionary over the Bible (the
// lectionary in the KJV's versification) and topics of another data type.
void WritePericopeSets(const fs::path& folder, vestamar::test::FakeFileManager& files) {
  struct Set {
    const char16_t* name;
    std::string dataType;
    std::vector<PericopeFixture> pericopes;
  };
  const Set sets[] = {
      {u"Gospel Headings",
       "bible",
       {{u"The Wedding at Cana", u"bible.43.2.1-bible.43.2.12"},
        {u"Nicodemus Visits Jesus", u"bible.43.3.1-bible.43.3.21"},
        {u"John the Baptist Exalts Christ", u"bible.43.3.22-bible.43.3.36"},
        {u"The Woman of Samaria", u"bible.43.4.1-bible.43.4.42"}}},
      {u"Lectionary",
       "bible+kjv",
       {{u"Christmas Day", u"bible+kjv.42.2.1-bible+kjv.42.2.20"},
        {u"Trinity Sunday", u"bible+kjv.43.3.1-bible+kjv.43.3.17"}}},
      {u"Topics", "topic", {{u"Visits by Night", u"topic.7"}, {u"Baptism", u"topic.9"}}},
  };
  files.setStamp(u"PericopeSets", 1);
  int guid = 0;
  for (const Set& set : sets) {
    vestamar::test::PericopeSetFileOptions options;
    options.name = unicode::Utf8(set.name);
    options.guid = "{ 00000000-0000-0000-0000-00000000000" + std::to_string(++guid) + " }";
    options.dataType = set.dataType;
    const fs::path path = folder / (options.name + ".qelper");
    vestamar::test::writeFile(path, vestamar::test::writePericopeSetFile(set.pericopes, options));
    files.addFile(u"PericopeSets", set.name, path.string());
  }
}

// The fixture library: four catalogued formats (the last one's file gone),
// three pericope sets, and resources with MARC and Dublin Core metadata, with
// Dublin Core only, and with neither.
struct Library {
  Library() {
    files.setStamp(u"CitationFormats", 1146441600);
    const std::pair<const char*, const char*> formats[] = {
        {"Alpha", "Alpha Style"}, {"Beta", "Shared Title"}, {"Gamma", "Shared Title"}};
    for (const auto& [name, title] : formats) {
      const fs::path path = home.root() / "formats" / (std::string(name) + ".qelcit");
      vestamar::test::writeFile(path, vestamar::test::writeLibraryDataFile(Format(name, title)));
      files.addFile(u"CitationFormats", unicode::Utf16(name), path.string());
    }
    files.addFile(u"CitationFormats", u"Gone", (home.root() / "formats" / "Gone.qelcit").string());
    WritePericopeSets(home.root() / "sets", files);

    catalogue.add(
        "MARC:DC", "Both", {"text.monograph"},
        Metadata("<marc-record>" + MarcBase64("The Marc Title") + "</marc-record>" + DublinCore("The Dublin Title")));
    // Creators among other elements (one blank, one a contributor), and a
    // front cover after another picture.
    catalogue.add("DC:ONLY", "Dublin", {"text.monograph"},
                  Metadata("<image type=\"spine\" path=\"spine.png\"/><image type=\"front-cover\" "
                           "path=\"covers/front.jpg\"/><image type=\"front-cover\" path=\"other.jpg\"/>"
                           "<dc-metadata><dc-element name=\"dc.title\">The Dublin Title</dc-element>"
                           "<dc-element name=\"dc.creator\">Doe, Jane</dc-element>"
                           "<dc-element name=\"dc.contributor\">Poe, Edgar</dc-element>"
                           "<dc-element name=\"dc.creator\">  </dc-element>"
                           "<dc-element name=\"dc.creator.editor\"> Roe, Richard </dc-element></dc-metadata>"));
    catalogue.add("NO:CITATION", "Bare", {"text.monograph"}, Metadata("<driver guid=\"d\"/>"));
    catalogue.add("NO:METADATA", "None", {"text.monograph"});
  }

  std::shared_ptr<bridge::VCitationFormats> makeFormats() {
    return std::make_shared<bridge::VCitationFormats>(bridge::VCitationFormats::Services{
        static_cast<IQelFileManager*>(&files), &defaults, [this] { return &catalogue; },
        std::make_shared<bridge::VMetadataConverter>(),
        [this](const std::string& text) { splashTexts.push_back(text); }});
  }

  std::shared_ptr<bridge::VPericopeSets> makeSets() {
    auto engine = std::make_shared<LibraryTools::CQelPericopeSets>();
    engine->UseSources(&files, &dataTypes);
    engine->UseExcludedGuids({});
    return std::make_shared<bridge::VPericopeSets>(std::move(engine));
  }

  vestamar::test::TempHome home;
  vestamar::test::FakeFileManager files;
  vestamar::test::DataTypeManagerDouble dataTypes;
  vestamar::test::MemoryCatalogue catalogue;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  std::vector<std::string> splashTexts;
};

class LibraryToolsHost final : public ScriptHostObject {
 public:
  LibraryToolsHost(Library& library, const vestamar::test::CapturedLog& log,
                   std::shared_ptr<bridge::VCitationFormats> formats, std::shared_ptr<bridge::VPericopeSets> sets)
      : library(library), log(log), formats(std::move(formats)), sets(std::move(sets)) {}
  const ScriptClass& scriptClass() const override;

  Library& library;
  const vestamar::test::CapturedLog& log;
  std::shared_ptr<bridge::VCitationFormats> formats;
  std::shared_ptr<bridge::VPericopeSets> sets;
  std::shared_ptr<int> countCalls = std::make_shared<int>(0);
};

LibraryToolsHost& HostOf(ScriptHostObject& self) { return static_cast<LibraryToolsHost&>(self); }

ScriptValue FromMap(const std::map<std::string, std::string>& map, const std::string& key) {
  const auto found = map.find(key);
  return found != map.end() ? ScriptValue::string(found->second) : ScriptValue::null();
}

const ScriptMethod kHostMethods[] = {
    // Null removes the user's citation style.
    {"SetCitationStyle", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       auto& defaults = HostOf(self).library.defaults;
       if (script::IsNone(arguments[0])) {
         defaults.remove("CitationStyle");
       } else {
         defaults.set("CitationStyle", platform::PropertyValue(script::OptionalText(arguments, 0)));
       }
       return ScriptValue();
     }},
    {"Cite", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       const auto citation =
           HostOf(self).formats->bibliographicCitationForResourceID(script::OptionalText(arguments, 0));
       return citation ? ScriptValue::string(*citation) : ScriptValue::null();
     }},
    {"TitleToName", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return FromMap(HostOf(self).formats->titleToNameMap(), script::OptionalText(arguments, 0));
     }},
    {"NameToTitle", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return FromMap(HostOf(self).formats->nameToTitleMap(), script::OptionalText(arguments, 0));
     }},
    // The guide and home pages' title search, through the front end's face.
    {"MatchTitle", 4,
     [](ScriptHostObject& self, script::Arguments arguments) {
       bridge::PericopeSets& face = *HostOf(self).sets;
       auto found = face.matchTitleInAllSets(script::OptionalText(arguments, 0), script::IntegerArgument(arguments[1]),
                                             script::IntegerArgument(arguments[2]), script::OptionalText(arguments, 3));
       return found ? ScriptValue::hostObject(std::move(found)) : ScriptValue::null();
     }},
    // A list over an engine list of `size` title-only pericopes that counts
    // the count requests (CountCalls).
    {"CountingList", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       auto& host = HostOf(self);
       std::shared_ptr<DIQelPericopes> list = std::make_shared<CountingList>(
           static_cast<std::uint32_t>(script::IntegerArgument(arguments[0])), host.countCalls);
       return ScriptValue::hostObject(std::make_shared<bridge::VPericopes>(std::move(list)));
     }},
    // A librarian list of the catalogue's records of the IDs (one text,
    // separated by commas), null where the catalogue has none.
    {"List", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       std::vector<shell::ResourceRef> records;
       const std::string text = script::OptionalText(arguments, 0);
       for (std::size_t at = 0; at <= text.size();) {
         const std::size_t comma = std::min(text.find(',', at), text.size());
         records.push_back(HostOf(self).library.catalogue.resourceForResourceID(text.substr(at, comma - at)));
         at = comma + 1;
       }
       return ScriptValue::hostObject(std::make_shared<bridge::VLibrarianResources>(std::move(records)));
     }},
    // The record's metadata document; "" when there is none.
    {"MetadataXml", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       const shell::ResourceRef record =
           HostOf(self).library.catalogue.resourceForResourceID(script::OptionalText(arguments, 0));
       return ScriptValue::string(record ? record->metadataXML() : std::string());
     }},
    {"LogLines", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       const std::string log = HostOf(self).log.text();
       const std::string wanted = script::OptionalText(arguments, 0);
       int count = 0;
       for (std::size_t at = log.find(wanted); at != std::string::npos; at = log.find(wanted, at + 1)) ++count;
       return ScriptValue::number(count);
     }},
};
const ScriptProperty kHostProperties[] = {
    {"CountCalls", [](ScriptHostObject& self) { return ScriptValue::number(*HostOf(self).countCalls); }},
    {"MarcRecord", [](ScriptHostObject&) { return ScriptValue::string(MarcBase64("The Marc Title")); }},
    {"SplashTexts",
     [](ScriptHostObject& self) {
       std::string joined;
       for (const std::string& text : HostOf(self).library.splashTexts) joined += (joined.empty() ? "" : "|") + text;
       return ScriptValue::string(joined);
     }},
};
const ScriptClass kHostClass{"LibraryToolsHost", kHostMethods, kHostProperties};
const ScriptClass& LibraryToolsHost::scriptClass() const { return kHostClass; }

fs::path ScriptFolder() { return fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / "js" / "library_tools"; }

std::vector<std::string> LibraryToolScripts() { return vestamar::test::scriptNames(ScriptFolder()); }

class LibraryToolScript : public ::testing::TestWithParam<std::string> {};

TEST_P(LibraryToolScript, Passes) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  Library library;
  {
    const auto formats = library.makeFormats();
    const auto sets = library.makeSets();
    platform::ScriptContext context;
    context.setGlobal("CitationFormats", ScriptValue::hostObject(formats));
    context.setGlobal("MetadataConverter", ScriptValue::hostObject(std::make_shared<bridge::VMetadataConverter>()));
    context.setGlobal("PericopeSets", ScriptValue::hostObject(sets));
    context.setGlobal("MSXML", ScriptValue::hostObject(std::make_shared<bridge::VMSXML>()));
    context.setGlobal("HTML", ScriptValue::hostObject(std::make_shared<bridge::VHtmlUtil>()));
    context.setGlobal("Host", ScriptValue::hostObject(std::make_shared<LibraryToolsHost>(library, log, formats, sets)));
    const auto prelude =
        context.evaluate(vestamar::test::readFileText(ScriptFolder() / ".." / "prelude.js"), "prelude.js");
    ASSERT_FALSE(prelude.failed()) << prelude.failure().message;
    const std::string name = GetParam() + ".js";
    const auto result = context.evaluate(vestamar::test::readFileText(ScriptFolder() / name), name);
    if (result.failed()) ADD_FAILURE() << name << ":" << result.failure().line << ": " << result.failure().message;
  }
}

INSTANTIATE_TEST_SUITE_P(Js, LibraryToolScript, ::testing::ValuesIn(LibraryToolScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(LibraryToolScripts, AreFound) { EXPECT_GE(LibraryToolScripts().size(), 3u); }

// Objects a page keeps work on after the collection's wrapper has gone: each
// keeps the engine objects that made its own.
TEST(LibraryTools, PagesObjectsOutliveTheirMakers) {
  Library library;
  std::shared_ptr<bridge::VCitationRenderer> renderer;
  std::shared_ptr<bridge::VPericope> pericope;
  {
    const auto formats = library.makeFormats();
    const auto format = formats->formatForString("Alpha");
    ASSERT_NE(format, nullptr);
    renderer = format->openRenderer();
    const auto sets = library.makeSets();
    const auto found =
        std::dynamic_pointer_cast<bridge::VPericopes>(sets->findReferenceInAllSets("bible.43.4.7", 5, ""));
    ASSERT_NE(found, nullptr);
    pericope = found->itemAtIndex(0);
  }
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(pericope, nullptr);
  std::string xml = "<citation-data><field name=\"bt\">Kept</field></citation-data>";
  const XmlDom::XmlDocument data = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  renderer->load(data.GetDocumentElement());
  EXPECT_EQ(renderer->render("bibliographic"), "Alpha: Kept");
  EXPECT_EQ(pericope->title(), "The Woman of Samaria");
  EXPECT_EQ(pericope->pericopeSetName(), "Gospel Headings");
}

}  // namespace
}  // namespace library_tools_test
