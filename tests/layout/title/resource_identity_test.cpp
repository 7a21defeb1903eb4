/*
 * Checks the HvrUtil functions that identify a title and derive data from its identity: resource
 * identifiers, creator and owner names, edition controls and the Bible mark. Most tests walk a
 * table of inputs and wanted answers, opening a small title from a TitleIdentity where one is
 * needed. The edition controls are checked first as a bare map and then in the metadata a resource
 * document writes. The active data types go the other way: a document writes the element, and
 * ReadActiveDataTypes() changes the title from it. Both fixtures need the Bible reference data
 * loaded first.
 */
#include "layout/title/resource_identity.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "hvr_title_fixture.h"
#include "layout/resource_document/edition_features.h"
#include "layout/interlinear/interlinear_data.h"
#include "refs/system/bible_reference_data.h"

namespace {

using hvr_testing::OpenedTitle;
using hvr_testing::TitleIdentity;
using QelUtil::CQelResourceDocument;

class ResourceIdentityTest : public ::testing::Test {
 protected:
  // googletest runs this once for each suite, and ActiveDataTypesTest inherits it, so a full run
  // in one process loads the data twice and the second load must succeed as well.
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
};

// The first number is written as "0" and its last digit, the other two as one digit each: 2, 14,
// 27 gives 02.4.7 and 1001, 5, 1163 gives 01.5.3. The fourth number is 0 in each row and has no
// place in the text.
TEST_F(ResourceIdentityTest, VersionIdentifiersTakeTheLastDigitOfEachNumber) {
  struct Case {
    CTitle::Version version;
    const char16_t* want;
  };
  // The third number is taken as signed, so its remainder can be negative and the character falls
  // below '0': for -7 it is 48 - 7 = 41, which is ')'.
  const Case cases[] = {
      {{2, 14, 27, 0}, u"HVR:02.4.7"},
      {{1001, 5, 1163, 0}, u"HVR:01.5.3"},
      {{0, 0, 0, 0}, u"HVR:00.0.0"},
      {{65535, 10, 4294967295u, 0}, u"HVR:05.0./"},  // publisher -1: '0' - 1
      {{1, 0, static_cast<std::uint32_t>(-7), 0}, u"HVR:01.0.)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnicodeRangeToUTF8(HvrUtil::MakeVersionResourceId(c.version).view()),
              UnicodeRangeToUTF8(std::u16string_view(c.want)));
  }
}

// The same title is asked three times, so the answer has to follow the stored text at each call.
// Storing an empty text counts as storing none and brings the version's identifier back.
TEST_F(ResourceIdentityTest, StoredIdentifierWinsOverTheVersion) {
  auto files = OpenedTitle({2, 14, 27});
  CTitle& title = *files->object;
  EXPECT_EQ(HvrUtil::GetTitleResourceId(title), unicode::ustring(u"HVR:02.4.7"));
  title.SetStoredResourceId(u"X");
  EXPECT_EQ(HvrUtil::GetTitleResourceId(title), unicode::ustring(u"X"));
  title.SetStoredResourceId(u"");
  EXPECT_EQ(HvrUtil::GetTitleResourceId(title), unicode::ustring(u"HVR:02.4.7"));
}

TEST_F(ResourceIdentityTest, NormalizedIdentifiers) {
  // The colon decides. Text without one gets the "HVR:" prefix, even when it is empty; a leading
  // colon is dropped, but just one, so "::a" becomes ":a"; a colon further on leaves the text as
  // it is. Null differs from empty and gives "".
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {nullptr, u""}, {u"", u"HVR:"}, {u"NA26", u"HVR:NA26"}, {u":NA26", u"NA26"},
      {u"HVR:NA26", u"HVR:NA26"}, {u":", u""}, {u"x:y", u"x:y"}, {u"::a", u":a"},
  };
  for (const auto& [in, want] : cases)
    EXPECT_EQ(HvrUtil::NormalizeHvrResourceId(in), unicode::ustring(want)) << (in ? "text" : "null");
}

// The answer is negated: false means a help resource. The whole name must match, so a directory in
// front, a missing extension or a further ".bak" makes it an ordinary resource.
TEST_F(ResourceIdentityTest, HelpResourcesAreRecognisedInAnyCase) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"ADDINHELP.qelhvr", false}, {u"addinhelp.QELHVR", false}, {u"VzKtHeLp.QelHvr", false},
      {u"ADDINHELP.qelhvr.bak", true}, {u"ADDINHELP", true}, {u"kjv.qelhvr", true}, {u"", true},
      {u"/lib/ADDINHELP.qelhvr", true},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(HvrUtil::IsNotHelpResource(name), want) << unicode::ustring(name).size();
}

// This answer is negated too. The temporary owner from OpenedTitle() lives until the end of the
// full expression, which is long enough for the call to use the title.
TEST_F(ResourceIdentityTest, SystemTitlesAreOfType1001) {
  EXPECT_FALSE(HvrUtil::IsNotSystemTitle(*OpenedTitle({1001})->object));
  EXPECT_TRUE(HvrUtil::IsNotSystemTitle(*OpenedTitle({1})->object));
  EXPECT_TRUE(HvrUtil::IsNotSystemTitle(*OpenedTitle({1002})->object));
}

// Neighbouring numbers pin the range ends: 1175 still has the name and 1176 does not, 6000 does
// not and 6001 does. 1300 lies between two unnamed numbers, 1250 and 5000, and has the name again.
// Zero and a negative number stored unsigned also give it.
TEST_F(ResourceIdentityTest, CreatorsFollowThePublisherRanges) {
  // The other creators' names are not shipped: their ranges give "".
  const std::pair<std::uint32_t, const char16_t*> cases[] = {
      {1175, u"vestamar"}, {1151, u"vestamar"}, {1176, u""}, {1300, u"vestamar"}, {6001, u"vestamar"},
      {1001, u""},         {1250, u""},         {5000, u""}, {6000, u""},          {0, u"vestamar"},
      {static_cast<std::uint32_t>(-1175), u"vestamar"},
  };
  for (const auto& [publisher, want] : cases) {
    // Just the publisher differs between the rows; the other identity fields keep their defaults.
    TitleIdentity identity;
    identity.publisher = publisher;
    EXPECT_EQ(std::u16string(HvrUtil::GetTitleCreator(*OpenedTitle(identity)->object)), want) << publisher;
  }
}

// A known phrase or name anywhere in the notice is enough, in any case. Part of a phrase is not:
// "Biblical Studies" alone finds no owner. No owner is a null pointer and not an empty string, and
// a null notice gives the same answer.
TEST_F(ResourceIdentityTest, OwnerFromCopyright) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"The NET Bible® copyright ©1996-2006 by Biblical Studies Press, L.L.C. All rights reserved.", u"bp"},
      {u"Published with the BIBLICAL STUDIES FOUNDATION", u"bp"},
      {u"See https://NetBible.com for more", u"bp"},
      {u"Quotations designated (NET) are from the Net Bible", u"bp"},
      {u"Notes by Daniel B. Wallace, senior editor", u"bp"},
      {u"Edited by W. Hall Harris III", u"bp"},
      {u"Old Testament notes: ROBERT B. CHISHOLM Jr.", u"bp"},
      {u"Copyright © 1995 The Lockman Foundation", nullptr},
      {u"Biblical Studies", nullptr},
      {u"", nullptr},
      {nullptr, nullptr},
  };
  for (const auto& [copyright, owner] : cases) {
    // The trace narrows each UTF-16 unit to one char, which serves as a label but garbles
    // characters beyond ASCII. Null is tested first because length() would read through it.
    SCOPED_TRACE(copyright != nullptr
                     ? std::string(copyright, copyright + std::char_traits<char16_t>::length(copyright))
                     : std::string("null"));
    const char16_t* answer = HvrUtil::GetOwnerFromCopyright(copyright);
    if (owner == nullptr) {
      EXPECT_EQ(answer, nullptr);
    } else {
      // A null answer must stop here, since building a std::u16string from a null pointer is
      // undefined. The assertion leaves the whole test, so later rows are then not tried.
      ASSERT_NE(answer, nullptr);
      EXPECT_EQ(std::u16string(answer), owner);
    }
  }
}

// The controls depend on the type, the name, the date and the interlinear lines. Names match whole
// and in any case, so "wskjv" counts as wsKJV but "kjv2" gets just what a plain book gets. Type
// 1001 has no auto-sync, yet still gets the interlinear control if it has lines.
TEST_F(ResourceIdentityTest, EditionControlsFollowTheTitle) {
  struct Case {
    const char* label;
    TitleIdentity identity;
    std::map<std::u16string, int> want;  // sub-control → parent kind
  };
  // The fourth identity value is the date. For NASB95, 82 gives the word target without
  // inline-strongs, and 83 gives both, so 83 is the first date with Strong's numbers. The last
  // value counts interlinear lines: 2 adds the control, 0 does not.
  const Case cases[] = {
      {"system title", {1001, 0, 0, 0, "Help"}, {}},
      {"plain book", {29, 0, 0, 0, "Commentary"}, {{u"auto-sync", 2}}},
      {"KJV", {1, 0, 3, 0, "KJV"}, {{u"inline-strongs", 0}, {u"auto-sync", 2}}},
      {"wskjv", {1, 0, 3, 0, "wsKJV"}, {{u"inline-strongs", 0}, {u"auto-sync", 2}}},
      {"sa_afr83num", {1, 0, 3, 0, "SA_AFR83NUM"}, {{u"inline-strongs", 0}, {u"auto-sync", 2}}},
      {"NASB95 dated 82", {1, 0, 3, 82, "NASB95"}, {{u"associated-word-target", 0}, {u"auto-sync", 2}}},
      {"nasb95 dated 83",
       {1, 0, 3, 83, "nasb95"},
       {{u"inline-strongs", 0}, {u"associated-word-target", 0}, {u"auto-sync", 2}}},
      {"kjv2", {1, 0, 3, 0, "kjv2"}, {{u"auto-sync", 2}}},
      {"interlinear", {1001, 0, 0, 0, "NA27INT", 2}, {{u"interlinear", 0}}},
      {"interlinear without lines", {1001, 0, 0, 0, "NA27INT", 0}, {}},
  };
  for (const Case& c : cases) {
    auto files = OpenedTitle(c.identity);
    CQelResourceDocument::SubControlMap controls;
    HvrUtil::AddEditionControls(files->object.get(), &controls);
    std::map<std::u16string, int> got;
    // Comparing whole maps also catches a control too many. Parameters are left out here and
    // checked below.
    for (const auto& [name, control] : controls) got[name] = control.parentKind;
    EXPECT_EQ(got, c.want) << c.label;
    const auto target = controls.find(u"associated-word-target");
    if (target != controls.end()) {
      const std::map<std::u16string, std::u16string> params{{u"target", u"HVR:NA26"}};
      EXPECT_EQ(target->second.parameters, params) << c.label;
    }
    for (const auto& [name, control] : controls) {
      if (name != u"associated-word-target") {
        EXPECT_TRUE(control.parameters.empty()) << c.label;
      }
    }
  }
  // Missing arguments do nothing.
  CQelResourceDocument::SubControlMap controls;
  // With a null title the map must stay empty. With a null map there is nothing to inspect, so
  // that call passes by returning.
  HvrUtil::AddEditionControls(nullptr, &controls);
  EXPECT_TRUE(controls.empty());
  HvrUtil::AddEditionControls(OpenedTitle({})->object.get(), nullptr);
}

// Parent kinds 0 and 2 are written as the "display" and "contents" controls, and each sub-control
// has to appear inside the parent its parentKind names.
TEST_F(ResourceIdentityTest, EditionControlsReachTheWrittenDocument) {
  auto files = OpenedTitle({1, 0, 3, 83, "NASB95"});
  CQelResourceDocument document;
  document.AddControl(0);
  document.AddControl(2);
  // The controls go straight into the document's own map, so this must come before
  // GetMetadataElement() builds the element.
  HvrUtil::AddEditionControls(files->object.get(), &document.GetSubControls());
  const XmlDom::XmlElement metadata = document.GetMetadataElement();
  EXPECT_FALSE(metadata.SelectSingleNode("controls/control[@name='display']/controls/control[@name='inline-strongs']")
                   .IsNull());
  const XmlDom::XmlElement target(metadata.SelectSingleNode(
      "controls/control[@name='display']/controls/control[@name='associated-word-target']/param[@key='target']"));
  ASSERT_FALSE(target.IsNull());
  EXPECT_EQ(std::string(target.GetAttribute("value").chars()), "HVR:NA26");
  EXPECT_FALSE(
      metadata.SelectSingleNode("controls/control[@name='contents']/controls/control[@name='auto-sync']").IsNull());
}

// Builds its input with the document's own writer, so these tests also tie the reader to the
// element format that CQelResourceDocument writes.
class ActiveDataTypesTest : public ResourceIdentityTest {
 protected:
  // A metadata element listing these active data types.
  static XmlDom::XmlElement MetadataWith(CQelResourceDocument& document, std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) document.AddActiveDataType(name, false, nullptr);
    return document.GetMetadataElement();
  }
};

// The first name starting with "bible", in lower case, marks the title. The map's name runs from
// after the first '+' to the first '.': "bible+lxx.1.2" gives "lxx" and "bible+a+b" gives "a+b".
// The '+' is searched for, not expected at a fixed place, as "bibles+x" gives "x".
TEST_F(ActiveDataTypesTest, BibleDataTypesMarkTheTitleAndNameItsMap) {
  struct Case {
    std::initializer_list<const char16_t*> names;
    std::string storedMap;
    bool wantBible;
    std::string wantMap;
  };
  const Case cases[] = {
      {{u"bible+nasb"}, "", true, "nasb"},
      {{u"bible"}, "", true, ""},
      {{u"bible+nasb"}, "kjv", true, "kjv"},
      {{u"strongs+g", u"bible+lxx.1.2", u"bible+nasb"}, "", true, "lxx"},
      {{u"bibles+x"}, "", true, "x"},  // only the first five characters are compared
      {{u"biblical"}, "", false, ""},
      {{u"Bible+nasb"}, "", false, ""},
      {{u"text", u"strongs+h"}, "", false, ""},
      {{}, "", false, ""},
      {{u"bible+a+b"}, "", true, "a+b"},
  };
  for (const Case& c : cases) {
    auto files = OpenedTitle({});
    CTitle& title = *files->object;
    // Set before reading, because a map name the title already has must win over the one in the
    // element; an empty name counts as none.
    title.SetRefMapName(c.storedMap);
    CQelResourceDocument document;
    HvrUtil::ReadActiveDataTypes(&title, MetadataWith(document, c.names));
    // The row without names has no first element to read, so it gets a label of its own.
    const std::string label = c.names.size() == 0 ? "none" : std::string(UnicodeRangeToUTF8(*c.names.begin()));
    EXPECT_EQ(title.IsBible(), c.wantBible) << label;
    EXPECT_EQ(std::string(title.GetRefMapName()), c.wantMap) << label;
  }
}

TEST_F(ActiveDataTypesTest, MissingTitleOrElementDoesNothing) {
  auto files = OpenedTitle({});
  HvrUtil::ReadActiveDataTypes(files->object.get(), XmlDom::XmlElement());
  EXPECT_FALSE(files->object->IsBible());
  CQelResourceDocument document;
  // Nothing can be checked on a null title; the call passes by returning.
  HvrUtil::ReadActiveDataTypes(nullptr, MetadataWith(document, {u"bible+nasb"}));
}

}  // namespace
