// The catalogue's objects for pages over a fixture library: the KJV, the
// ASV, Strong's Greek and one resource installed in both resource folders,
// catalogued by the real catalogue and reached through the program's bridge.
// The conformance scripts tests/js/librarian/*.js run here with `Librarian`
// and a `Host` of test controls as globals; the metadata makers' tables are
// below them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/librarian_objects.h"
#include "bridge/program_bridge.h"
#include "core/script/script_arguments.h"
#include "core/com/component.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/utility.h"
#include "core/script/script_metadata.h"
#include "datatypes/script/script_objects.h"
#include "frontend/registry.h"
#include "platform/notification_center.h"
#include "platform/script_context.h"
#include "platform/user_defaults.h"
#include "shell/resource_fixtures.h"
#include "shell/resources/resource_manager.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace librarian_test {
namespace {

namespace fs = std::filesystem;
using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptValue;

resource_fixture::Metadata Typed(std::string id, std::string title, std::string type) {
  resource_fixture::Metadata metadata = resource_fixture::book(std::move(id), std::move(title));
  metadata.type(std::move(type));
  return metadata;
}

// The catalogue over two resource folders, registered with the bridge.
struct Library {
  Library() {
    resource_fixture::writeResource(first / "kjv.qelhvr", Typed("SAMPLE:KJV", "King James Version", "text.monograph.bible"));
    resource_fixture::writeResource(first / "asv.qelhvr",
                                    Typed("SAMPLE:ASV", "American Standard Version", "text.monograph.bible"));
    resource_fixture::writeResource(first / "greek.qelhvr",
                                    Typed("SAMPLE:StrongsGreek", "Strong's Greek Dictionary", "text.monograph.lexicon"));
    resource_fixture::writeResource(first / "twice.qelhvr", Typed("SAMPLE:TWICE", "Twice", "text.monograph"));
    resource_fixture::writeResource(second / "twice.qelhvr",
                                    Typed("SAMPLE:TWICE", "Twice", "text.monograph"));
    defaults.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(first.string() + "/"),
                                                                   platform::PropertyValue(second.string() + "/")});
    manager = std::make_unique<shell::VResourceManager>(defaults, center, shell::ResourceConfiguration{});
    face = std::make_unique<shell::ResourceManagerFrontend>(*manager);
    catalogueRegistered = std::make_unique<frontend::Registration<shell::ResourceManager>>(*face);
  }

  // A further file, catalogued at once as a rescan would.
  void install(const std::string& file, const std::string& id, const std::string& title) {
    resource_fixture::writeResource(second / file, Typed(id, title, "text.monograph.bible"));
    manager->discoverInstalledResources();
  }

  vestamar::test::TempHome home;
  fs::path first = home.root() / "Resources";
  fs::path second = home.root() / "More";
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter center;
  std::unique_ptr<shell::VResourceManager> manager;
  std::unique_ptr<shell::ResourceManagerFrontend> face;
  std::unique_ptr<frontend::Registration<shell::ResourceManager>> catalogueRegistered;
  bridge::ProgramBridge bridge;
  frontend::Registration<bridge::Bridge> bridgeRegistered{bridge};
};

// ---- Conformance scripts

class LibraryHost final : public ScriptHostObject {
 public:
  LibraryHost(Library& library, const vestamar::test::CapturedLog& log) : library(library), log(log) {}
  const ScriptClass& scriptClass() const override;
  Library& library;
  const vestamar::test::CapturedLog& log;
};
LibraryHost& HostOf(ScriptHostObject& self) { return static_cast<LibraryHost&>(self); }

const ScriptMethod kHostMethods[] = {
    {"Install", 3,
     [](ScriptHostObject& self, script::Arguments arguments) {
       HostOf(self).library.install(script::OptionalText(arguments, 0), script::OptionalText(arguments, 1),
                                    script::OptionalText(arguments, 2));
       return ScriptValue();
     }},
    {"Locations", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return ScriptValue::hostObject(HostOf(self).library.bridge.librarianLocations(script::OptionalText(arguments, 0)));
     }},
    // A list of the catalogue's entries of the IDs, given as one text
    // separated by commas.
    {"List", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       std::vector<std::string> ids;
       std::string text = script::OptionalText(arguments, 0);
       for (std::size_t at = 0; at <= text.size();) {
         const std::size_t comma = std::min(text.find(',', at), text.size());
         ids.push_back(text.substr(at, comma - at));
         at = comma + 1;
       }
       return ScriptValue::hostObject(HostOf(self).library.bridge.librarianResources(ids));
     }},
    {"Metadata", 1,
     [](ScriptHostObject&, script::Arguments arguments) {
       return ScriptValue::hostObject(VMetadata::fromXmlData(script::OptionalText(arguments, 0)));
     }},
    {"MetadataOfSubtype", 2,
     [](ScriptHostObject&, script::Arguments arguments) {
       return ScriptValue::hostObject(
           VMetadata::fromXmlData(script::OptionalText(arguments, 0), script::OptionalText(arguments, 1)));
     }},
    // How many log lines so far hold the text.
    {"LogLines", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       const std::string log = HostOf(self).log.text();
       const std::string wanted = script::OptionalText(arguments, 0);
       int count = 0;
       for (std::size_t at = log.find(wanted); at != std::string::npos; at = log.find(wanted, at + 1)) ++count;
       return ScriptValue::number(count);
     }},
};
const platform::ScriptProperty kHostProperties[] = {
    {"First", [](ScriptHostObject& self) { return ScriptValue::string(HostOf(self).library.first.string()); }},
    {"Second", [](ScriptHostObject& self) { return ScriptValue::string(HostOf(self).library.second.string()); }},
};
const ScriptClass kHostClass{"LibraryHost", kHostMethods, kHostProperties};
const ScriptClass& LibraryHost::scriptClass() const { return kHostClass; }

fs::path ScriptFolder() { return fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / "js"; }

std::vector<std::string> LibrarianScripts() { return vestamar::test::scriptNames(ScriptFolder() / "librarian"); }

class LibrarianScript : public ::testing::TestWithParam<std::string> {};

TEST_P(LibrarianScript, Passes) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  Library library;
  platform::ScriptContext context;
  context.setGlobal("Librarian", ScriptValue::hostObject(library.face->librarian()));
  context.setGlobal("Host", ScriptValue::hostObject(std::make_shared<LibraryHost>(library, log)));
  const auto prelude = context.evaluate(vestamar::test::readFileText(ScriptFolder() / "prelude.js"), "prelude.js");
  ASSERT_FALSE(prelude.failed()) << prelude.failure().message;
  const std::string name = GetParam() + ".js";
  const auto result = context.evaluate(vestamar::test::readFileText(ScriptFolder() / "librarian" / name), name);
  if (result.failed()) ADD_FAILURE() << name << ":" << result.failure().line << ": " << result.failure().message;
  context.setGlobal("Librarian", ScriptValue::null());
  context.setGlobal("Host", ScriptValue::null());
}

INSTANTIATE_TEST_SUITE_P(Js, LibrarianScript, ::testing::ValuesIn(LibrarianScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(LibrarianScripts, AreFound) { EXPECT_FALSE(LibrarianScripts().empty()); }

// ---- Metadata makers

// A subtype is compared as text: quotes in a name select exactly the element
// that carries it, and never widen the selection.
TEST(MetadataSubtypes, SelectOnlyTheElementCarryingThem) {
  const std::string document =
      "<qel-data-type>"
      "<metadata n=\"plain\"/>"
      "<metadata subtype=\"it's\" n=\"apostrophe\"/>"
      "<metadata subtype='say \"hi\"' n=\"quote\"/>"
      "<metadata subtype=\"g\" n=\"ordinary\"/>"
      "<metadata subtype=\"both ' and &quot;\" n=\"both\"/>"
      "</qel-data-type>";
  struct Case {
    std::string subtype;
    const char* selected;  // the "n" of the element, or none
  };
  const Case cases[] = {
      {"it's", "apostrophe"},
      {"say \"hi\"", "quote"},
      {"g", "ordinary"},
      {"both ' and \"", "both"},
      {"", "plain"},
      // What an expression built by splicing would have widened.
      {"x' or @subtype='g", nullptr},
      {"x\" or \"1\"=\"1", nullptr},
      {"it", nullptr},
      {std::string("g\0x", 3), nullptr},
  };
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtype);
    const auto metadata = VMetadata::fromXmlData(document, c.subtype);
    if (c.selected == nullptr) {
      EXPECT_EQ(metadata->metadataElement(), nullptr);
    } else {
      ASSERT_NE(metadata->metadataElement(), nullptr);
      EXPECT_EQ(metadata->metadataElement()->attribute("n"), c.selected);
    }
  }
  EXPECT_NE(log.text().find("Could not find metadata element for subtype: x' or @subtype='g"), std::string::npos);
}

TEST(MetadataMakers, OwnerIdentifierAndElement) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  struct Case {
    const char* what;
    std::string document;
    std::optional<std::string> owner;
    std::optional<std::string> guid;
    const char* first;  // the "n" of the metadata element, or none
  };
  const Case cases[] = {
      {"both attributes", "<r owner=\"Vestamar\" guid=\"G1\"><metadata n=\"1\"/></r>", "Vestamar", "G1", "1"},
      {"no owner", "<r guid=\"G1\"><metadata n=\"1\"/></r>", std::nullopt, "G1", "1"},
      {"two metadata children", "<r><x/><metadata n=\"1\"/><metadata n=\"2\"/></r>", std::nullopt, std::nullopt, "1"},
      {"a grandchild only", "<r><x><metadata n=\"1\"/></x></r>", std::nullopt, std::nullopt, nullptr},
      {"not XML", "<r owner=\"o\"><metadata>", std::nullopt, std::nullopt, nullptr},
      {"nothing", "", std::nullopt, std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto metadata = VMetadata::fromXmlData(c.document);
    EXPECT_EQ(metadata->owner(), c.owner);
    EXPECT_EQ(metadata->guid(), c.guid);
    if (c.first == nullptr) {
      EXPECT_EQ(metadata->metadataElement(), nullptr);
    } else {
      ASSERT_NE(metadata->metadataElement(), nullptr);
      EXPECT_EQ(metadata->metadataElement()->attribute("n"), c.first);
    }
  }
  // Without a subtype nothing is logged, even when nothing is found.
  EXPECT_EQ(log.text().find("Could not find metadata element"), std::string::npos);

  // An element alone: kept, without owner or identifier, and said so.
  const auto whole = VMetadata::fromXmlData("<r owner=\"o\" guid=\"g\"><metadata n=\"1\"/></r>");
  const auto alone = VMetadata::fromElement(whole->metadataElement()->xmlElement());
  ASSERT_NE(alone->metadataElement(), nullptr);
  EXPECT_EQ(alone->metadataElement()->attribute("n"), "1");
  EXPECT_EQ(alone->owner(), std::nullopt);
  EXPECT_EQ(alone->guid(), std::nullopt);
  EXPECT_NE(log.text().find("VMetadata initializer is not storing owner nor guid"), std::string::npos);
}



// A data type whose engine gives no metadata document: logged once, null,
// and kept so.
class NoMetadataType final : public Component<NoMetadataType, DIQelDataType> {
 public:
  HRESULT Parent(IUnknown** parent) override {
    *parent = nullptr;
    return S_FALSE;
  }
  HRESULT Name(char16_t** name) override {
    *name = WideStrDup(u"bare");
    return S_OK;
  }
  HRESULT Title(const char16_t*, const char16_t*, char16_t** title) override {
    *title = nullptr;
    return S_FALSE;
  }
  HRESULT SortTitle(const char16_t*, const char16_t*, char16_t** title) override {
    *title = nullptr;
    return S_FALSE;
  }
  HRESULT Metadata(DIQelMetadata** metadata) override {
    ++metadataCalls;
    *metadata = nullptr;
    return S_FALSE;
  }
  HRESULT Baggage(DIQelBaggage** baggage) override {
    *baggage = nullptr;
    return S_FALSE;
  }
  int metadataCalls = 0;
};

TEST(DataTypeMetadata, WithoutADocumentIsLoggedAndNull) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  auto* engine = new NoMetadataType;
  DataTypeStockImpl::VDataType dataType(engine);
  EXPECT_TRUE(dataType.metadata().isNull());
  EXPECT_TRUE(dataType.metadata().isNull());
  EXPECT_EQ(engine->metadataCalls, 1) << "kept after the first read";
  const std::string text = log.text();
  const std::string line = "VDataType bare unable to create a VMetadata instance.";
  EXPECT_NE(text.find(line), std::string::npos);
  EXPECT_EQ(text.find(line), text.rfind(line)) << "logged once";
}

}  // namespace
}  // namespace librarian_test
