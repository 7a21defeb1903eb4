// Hidden resources: the "HideSame" switch, the groups of related-resources
// files, the rewriting of resource filters, and FindResources over a
// catalogue with the user's hidden resources and related copies.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "core/xml/xml_dom.h"
#include "library/filemanager/file_catalogue.h"
#include "library/filemanager/qel_file_manager.h"
#include "library/librarian/hidden_resources.h"
#include "library/librarian/qel_librarian.h"
#include "librarian_test_support.h"
#include "support/files.h"

namespace vestamar::test {
namespace {

using Librarian::CQelLibrarian;
using Librarian::HiddenResourceFilterText;

// The text is copied because the parser is given a mutable buffer. That buffer is gone when the
// function returns, while callers go on using the document.
XmlDom::XmlDocument Parse(const std::string& text) {
  std::string bytes = text;
  return XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 1);
}

// A null string is mapped to empty text before `chars()` is used, so a null pointer cannot reach
// the `std::string` constructor.
std::string XmlOf(const XmlDom::XmlElement& element) {
  const XmlDom::XmlString xml = element.GetXml();
  return xml.IsNull() ? "" : xml.chars();
}

// A missing or empty value means on. Otherwise the leading number decides: `12abc` reads as 12 and
// is on, while `0x1` stops at the x, reads as 0 and is off. A minus sign is accepted, but a
// leading space or plus sign ends the number before it starts, so ` 1` and `+1` are off.
TEST(HideSame, SwitchesGroupsOnForMissingEmptyOrNonZeroNumbers) {
  struct Case {
    std::optional<std::u16string> value;
    bool on;
  };
  const Case cases[] = {{std::nullopt, true}, {u"", true},    {u"1", true},    {u"-3", true},   {u"12abc", true},
                        {u"0010", true},      {u"0", false},  {u"-0", false},  {u"00", false},  {u"abc", false},
                        {u" 1", false},       {u"0x1", false}, {u"-", false}, {u"+1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? std::string(c.value->begin(), c.value->end()) : "<missing>");
    // The optional is converted by hand to keep a missing value distinct from an empty one. The
    // view points into the case's own string, which outlives the call.
    const std::optional<std::u16string_view> view =
        c.value ? std::optional<std::u16string_view>(*c.value) : std::nullopt;
    EXPECT_EQ(Librarian::HideSameSwitchesGroupsOn(view), c.on);
  }
}

TEST(RelatedResourceGroups, OnlySameGroupsOfTheRootCount) {
  // The near misses cover each condition: `Same` differs in case, one group has no type, and one
  // sits below `inner` instead of directly under the root. Within a matching group, the `other`
  // element and the resource without a guid are skipped.
  XmlDom::XmlDocument document = Parse(
      R"(<any-root><resources type="same"><resource guid="A"/><other guid="X"/><resource guid="B"/></resources>)"
      R"(<resources type="Same"><resource guid="Y"/></resources><resources><resource guid="Z"/></resources>)"
      R"(<inner><resources type="same"><resource guid="W"/></resources></inner>)"
      R"(<resources type="same"/><resources type="same"><resource/><resource guid="C"/></resources></any-root>)");
  const Librarian::RelatedResourceGroups groups = Librarian::ReadRelatedResourceGroups(document.GetDocumentElement());
  // The groups are stored flat, and `sizes` tells how to cut `ids` again: 2 takes A and B, 0 is an
  // empty group that keeps its place, and 1 takes C. The sizes must add up to the number of IDs.
  EXPECT_EQ(groups.ids, (std::vector<std::u16string>{u"A", u"B", u"C"}));
  EXPECT_EQ(groups.sizes, (std::vector<std::uint32_t>{2, 0, 1}));
  EXPECT_TRUE(Librarian::ReadRelatedResourceGroups(XmlDom::XmlElement()).ids.empty());
}

// In each group the first copy that is in the catalogue and not yet hidden stays visible, and the
// other available copies are hidden. With A hidden by the user, B is kept and C is added, giving A
// and C. If B is not in the catalogue, C becomes the kept copy and the set stays at A.
TEST(RelatedResourceGroups, OneCopyOfEachWorkStaysVisible) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::u16string>> groups;
    // These flags run parallel to the flat ID list, one for each entry across all groups. That is
    // why two groups of two need four flags, and an ID named twice has two.
    std::vector<std::uint8_t> available;
    std::set<std::u16string> hiddenBefore;
    std::set<std::u16string> hiddenAfter;
  };
  const Case cases[] = {
      {"A hidden by the user", {{u"A", u"B", u"C"}}, {1, 1, 1}, {u"A"}, {u"A", u"C"}},
      {"B not in the catalogue", {{u"A", u"B", u"C"}}, {1, 0, 1}, {u"A"}, {u"A"}},
      {"nothing hidden before", {{u"A", u"B", u"C"}}, {1, 1, 1}, {}, {u"B", u"C"}},
      {"all hidden by the user", {{u"A", u"B"}}, {1, 1}, {u"A", u"B"}, {u"A", u"B"}},
      {"none in the catalogue", {{u"A", u"B"}}, {0, 0}, {}, {}},
      {"the chosen copy named twice", {{u"A", u"B", u"A"}}, {1, 1, 1}, {}, {u"B"}},
      {"a later group sees the earlier", {{u"A", u"B"}, {u"B", u"C"}}, {1, 1, 1, 1}, {}, {u"B"}},
  };
  // In the last case the first group keeps A and hides B. The second group then finds B hidden and
  // keeps C, so only B ends up hidden. Were the groups judged independently, the second would keep
  // B and hide C, leaving no copy of that group visible.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Librarian::RelatedResourceGroups groups;
    for (const auto& group : c.groups) {
      groups.ids.insert(groups.ids.end(), group.begin(), group.end());
      groups.sizes.push_back(static_cast<std::uint32_t>(group.size()));
    }
    // `HideRelatedCopies` edits the set in place, so it works on a copy of the constant case data.
    std::set<std::u16string> hidden = c.hiddenBefore;
    Librarian::HideRelatedCopies(groups, c.available, hidden);
    EXPECT_EQ(hidden, c.hiddenAfter);
  }
}

// The `hidden` attribute selects the mode: `yes` finds hidden resources, `any` ignores the hidden
// list, and other values or a missing attribute mean visible only. The match is case-sensitive, so
// `Yes` and `ANY` count as visible only. When a rewrite is needed, the filter's children are
// wrapped in an `and` with the list of IDs, which keeps the original conditions in force.
TEST(HiddenResourceFilter, TextsExactly) {
  const std::vector<std::u16string> ab = {u"A", u"B"};
  const std::string notAB = R"(<not><or><resource resource-id="A"/><resource resource-id="B"/></or></not>)";
  struct Case {
    const char* name;
    std::optional<std::string> filter;  // none: no element
    std::vector<std::u16string> hidden;
    std::optional<std::string> text;    // none: no filter text
    // This is about the caller's element, not the returned text. With `hidden="yes"` and nothing
    // hidden, the text is a new filter that drops the original children, yet the element is left
    // as it was.
    bool rewritten;
  };
  const std::vector<Case> cases = {
      {"no element, nothing hidden", std::nullopt, {}, std::nullopt, false},
      {"no element, A and B hidden", std::nullopt, ab, "<resource-filter><and>" + notAB + "</and></resource-filter>",
       false},
      {"visible only with children", R"(<resource-filter hidden="no"><c1/><c2/></resource-filter>)", ab,
       R"(<resource-filter hidden="no"><and><c1/><c2/>)" + notAB + "</and></resource-filter>", true},
      {"hidden only, nothing hidden", R"(<resource-filter hidden="yes"><c1/></resource-filter>)", {},
       "<resource-filter><not><or/></not></resource-filter>", false},
      {"hidden only", R"(<resource-filter hidden="yes"><c1/></resource-filter>)", {u"A"},
       R"(<resource-filter hidden="yes"><and><c1/><or><resource resource-id="A"/></or></and></resource-filter>)",
       true},
      {"any", R"(<resource-filter hidden="any"><c1/></resource-filter>)", ab,
       R"(<resource-filter hidden="any"><c1/></resource-filter>)", false},
      {"Yes reads as visible only", R"(<resource-filter hidden="Yes"/>)", {u"A"},
       R"(<resource-filter hidden="Yes"><and><not><or><resource resource-id="A"/></or></not></and></resource-filter>)",
       true},
      {"ANY reads as visible only", R"(<f hidden="ANY"/>)", {u"A"},
       R"(<f hidden="ANY"><and><not><or><resource resource-id="A"/></or></not></and></f>)", true},
      {"nothing hidden leaves the filter", R"(<resource-filter><c1/></resource-filter>)", {},
       "<resource-filter><c1/></resource-filter>", false},
      {"IDs are escaped", std::nullopt, {u"a\"<&>"},
       R"(<resource-filter><and><not><or><resource resource-id="a&quot;&lt;&amp;&gt;"/></or></not></and></resource-filter>)",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The document is declared outside the `if` so that it lives as long as the element taken from
    // it.
    XmlDom::XmlDocument document;
    XmlDom::XmlElement element;
    if (c.filter) {
      document = Parse(*c.filter);
      element = document.GetDocumentElement();
    }
    const std::optional<std::string> text = HiddenResourceFilterText(c.filter ? &element : nullptr, c.hidden);
    EXPECT_EQ(text, c.text);
    if (c.filter) {
      // The check works in both directions: the element must equal its input when it is not
      // rewritten, and differ when it is. Inputs therefore have to be spelled exactly as the XML
      // writer prints them.
      EXPECT_EQ(XmlOf(element) == *c.filter, !c.rewritten) << XmlOf(element);
    }
    if (c.rewritten) {
      EXPECT_EQ(XmlOf(document.GetDocumentElement()), *c.text) << "rewritten in place";
    }
  }
}

// A librarian over a catalogue of A, B and C with the user's hidden-resources
// document and related-resources files.
class FindResourcesTest : public testing::Test {
 protected:
  // The catalogue is filled before the librarian is initialised. The clock comes last because it
  // needs the file manager, and it reads `now` at each call, so a test moves time by assigning
  // that member.
  FindResourcesTest() {
    AddCatalogue(library.Cache());
    library.tree.makeFolder("DataFiles/RelatedResources");
    EXPECT_EQ(librarian.Initialize(library.User()), S_OK);
    hidden = HiddenDocument();
    fileManager = SystemFileManager();
    fileManager->Catalogue().SetClock([this] { return now; });
  }
  // The clock captures `this`. It must be cleared here because `now` is destroyed before
  // `library`, through which the file manager was reached, and a later call would read a dead
  // member.
  ~FindResourcesTest() override { fileManager->Catalogue().SetClock({}); }

  // The path runs from the user through its library features to the preferences manager, and from
  // there to the document. Each `void*` is cast to the interface whose ID was requested, as any
  // other cast would misread the pointer. The result is borrowed, so nothing here deletes it.
  IQelPreferences* HiddenDocument() {
    IQelLibraryFeatures* features = InterfaceCast<IQelLibraryFeatures>(library.User());
    void* manager = nullptr;
    EXPECT_EQ(features->OpenFeature(u"PreferencesManager", IID_IQelPreferencesManager, &manager), S_OK);
    void* document = nullptr;
    EXPECT_EQ(static_cast<IQelPreferencesManager*>(manager)->OpenPreferences(u"Librarian/HiddenResources",
                                                                             IID_IQelPreferences, &document),
              S_OK);
    return static_cast<IQelPreferences*>(document);
  }

  FileManager::CQelFileManager* SystemFileManager() {
    void* out = nullptr;
    EXPECT_EQ(library.system->OpenFeature(u"FileManager", IID_IUnknown, &out), S_OK);
    // The pointer was requested as `IUnknown`, so it must first be cast back to exactly that type.
    // The `dynamic_cast` then reaches the concrete class, which gives access to `Catalogue()`.
    return dynamic_cast<FileManager::CQelFileManager*>(static_cast<IUnknown*>(out));
  }

  // The ID is the name of the entry rather than its value, so `DeleteValue` with the same ID makes
  // the resource visible again.
  void Hide(const char16_t* id) { EXPECT_EQ(hidden->SetValue(u"ResourceIDs", id, u""), S_OK); }

  // This writes a file to the data tree and no more. The groups have no effect on searches until
  // the file manager's `Update` has catalogued the file.
  void WriteGroups(const std::string& fileName, const std::string& groups) {
    DataFileDocument document;
    document.element = "related-resources";
    document.category = "DataFiles/RelatedResources";
    document.content = groups;
    library.tree.add(fileName, document);
  }

  // The IDs FindResources answers for a filter (none: no element).
  std::vector<std::u16string> Found(const std::optional<std::string>& filter = std::nullopt) {
    XmlDom::XmlDocument document;
    XmlDom::XmlElement element;
    if (filter) {
      document = Parse(*filter);
      element = document.GetDocumentElement();
    }
    void* out = nullptr;
    EXPECT_EQ(librarian.FindResources(filter ? &element : nullptr, IID_IQelLibrarianResources, &out), S_OK);
    // The caller owns the returned list, and the `unique_ptr` deletes it when the function ends.
    std::unique_ptr<IQelLibrarianResources> resources(static_cast<IQelLibrarianResources*>(out));
    std::uint32_t count = 0;
    resources->GetCount(&count);
    std::vector<char16_t*> ids(count);
    // The call is skipped for an empty result, because `data()` of an empty vector may be null.
    if (count != 0) resources->GetResourceIds(0, count, ids.data());
    std::vector<std::u16string> found;
    for (char16_t* id : ids) {
      found.emplace_back(id);
      // Each ID is a separate array owned by the caller, so it is freed once it has been copied.
      delete[] id;
    }
    return found;
  }

  LibraryFixture library;
  CQelLibrarian librarian;
  IQelPreferences* hidden = nullptr;
  FileManager::CQelFileManager* fileManager = nullptr;
  std::int64_t now = 1000;
};

using Ids = std::vector<std::u16string>;

TEST_F(FindResourcesTest, TheUsersHiddenResourcesAreLeftOut) {
  EXPECT_EQ(Found(), (Ids{u"A", u"B", u"C"}));
  Hide(u"A");
  // An ID that is not in the catalogue may be on the list without harm: the hidden-only search
  // below still finds just A.
  Hide(u"NotInTheCatalogue");
  EXPECT_EQ(Found(), (Ids{u"B", u"C"}));
  EXPECT_EQ(Found(R"(<resource-filter hidden="yes"/>)"), Ids{u"A"});
  EXPECT_EQ(Found(R"(<resource-filter hidden="any"/>)"), (Ids{u"A", u"B", u"C"}));
  EXPECT_EQ(Found(R"(<resource-filter><resource driver-id="Test.FakeDriver"/></resource-filter>)"), Ids{u"B"});
  // A null out pointer is reported by a thrown code, not by a return value.
  EXPECT_EQ(ThrownBy([&] { librarian.FindResources(nullptr, IID_IUnknown, nullptr); }), E_POINTER);
}

TEST_F(FindResourcesTest, HiddenOnlyWithNothingHiddenFindsNothing) {
  // The filter names A, which is in the catalogue, but nothing is hidden, so a hidden-only search
  // has nothing to choose from.
  EXPECT_EQ(Found(R"(<resource-filter hidden="yes"><resource resource-id="A"/></resource-filter>)"), Ids{});
}

TEST_F(FindResourcesTest, RelatedCopiesAreHiddenButOne) {
  // The user hides A below, so B is the first copy left and stays visible, while C is hidden.
  // `Missing` is not in the catalogue and is passed over. The visible search therefore gives B,
  // and the hidden one A and C.
  WriteGroups("same.qeldat", R"(<resources type="same"><resource guid="A"/><resource guid="B"/>)"
                             R"(<resource guid="C"/><resource guid="Missing"/></resources>)");
  library.tree.addRaw("DataFiles/RelatedResources", "broken.qeldat", "not a data file");
  // The failure comes from the broken file alone. The groups file is catalogued by the same call,
  // which the results below depend on.
  ASSERT_EQ(fileManager->Update(kFileManagerUpdateRefresh), E_FAIL) << "the broken file is not catalogued";
  Hide(u"A");
  EXPECT_EQ(Found(), Ids{u"B"});
  EXPECT_EQ(Found(R"(<resource-filter hidden="yes"/>)"), (Ids{u"A", u"C"}));

  // "HideSame" 0 turns the groups off; the user's own list still applies.
  EXPECT_EQ(hidden->SetValue(u"RelatedResources", u"HideSame", u"0"), S_OK);
  EXPECT_EQ(Found(), (Ids{u"B", u"C"}));
  EXPECT_EQ(hidden->SetValue(u"RelatedResources", u"HideSame", u"1"), S_OK);
  EXPECT_EQ(Found(), Ids{u"B"});
}

// The hidden list is built when a search first needs it and then reused. The rebuild counter shows
// that an edit to the preferences or to the catalogue triggers one rebuild at the next search,
// while a repeated search triggers none.
TEST_F(FindResourcesTest, ChangesBringTheListUpToDateAndNothingElseRebuildsIt) {
  EXPECT_EQ(Found(), (Ids{u"A", u"B", u"C"}));
  EXPECT_EQ(Found(), (Ids{u"A", u"B", u"C"}));
  EXPECT_EQ(librarian.HiddenListRebuilds(), 1) << "nothing changed";

  Hide(u"B");
  EXPECT_EQ(Found(), (Ids{u"A", u"C"}));
  EXPECT_EQ(librarian.HiddenListRebuilds(), 2);
  EXPECT_EQ(hidden->DeleteValue(u"ResourceIDs", u"B"), S_OK);
  EXPECT_EQ(Found(), (Ids{u"A", u"B", u"C"}));
  EXPECT_EQ(librarian.HiddenListRebuilds(), 3);

  // A new related-resources file counts once the catalogue is updated.
  WriteGroups("same.qeldat", R"(<resources type="same"><resource guid="C"/><resource guid="A"/></resources>)");
  // The file is on disk but not yet catalogued, so the old list still holds and the counter stays
  // at 3.
  EXPECT_EQ(Found(), (Ids{u"A", u"B", u"C"}));
  EXPECT_EQ(librarian.HiddenListRebuilds(), 3);
  // Time moves from 1000 to 2000 before the update, so the change gets a time different from any
  // earlier one.
  now = 2000;
  ASSERT_EQ(fileManager->Update(kFileManagerUpdateNormal), S_OK);
  // The group names C before A, so C is the copy kept and A is hidden. The order in the file
  // decides, not the order of the catalogue.
  EXPECT_EQ(Found(), (Ids{u"B", u"C"}));
  EXPECT_EQ(librarian.HiddenListRebuilds(), 4);
  EXPECT_EQ(Found(), (Ids{u"B", u"C"}));
  EXPECT_EQ(librarian.HiddenListRebuilds(), 4);
}

}  // namespace
}  // namespace vestamar::test
