/*
 * Checks how a title changes the fonts its text is drawn in: substitution when it opens,
 * replacement by language or loaded face, the user's default font, script fonts and the reset of
 * the font map. The fixtures write a format table, load it into a CFormatList and hand that to a
 * CTitle. Faces are then read at three levels: the map's entries, the formats that name an entry
 * or a face of their own, and the fonts requested from the device. Most operations return whether
 * a face changed, so many are called twice to see false the second time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/port/utf16_text.h"
#include "files/input/mem_file.h"
#include "layout/format/font_object.h"
#include "layout/format/format_fixture.h"
#include "layout/format/format_list.h"
#include "layout/format/log_font.h"
#include "layout/format/special_fonts.h"
#include "layout/title/title.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/device_font.h"
#include "support/files.h"
#include "support/ttbl_writer.h"

namespace titletest {
namespace {

using vestamar::test::FormatRecordFields;
using vestamar::test::SpecialFontFields;
using vestamar::test::TtblFields;

// A face starting with '*' refers to a font map entry by name: "*Greek" draws in whatever face the
// entry "Greek" has at the time. Other text is the face itself.
FormatRecordFields TitleRecord(const std::string& face) {
  FormatRecordFields record;
  record.font.face = face;
  return record;
}

// The language is a numeric Windows identifier, such as 1037 for Hebrew, while the title's methods
// take tags such as "he".
FormatRecordFields LanguageRecord(const std::string& face, std::uint16_t language) {
  FormatRecordFields record = TitleRecord(face);
  record.language = language;
  return record;
}

// Gives each test a title with six named entries and five formats, next to a registry of special
// fonts. SpecialFonts() is shared by the whole process, so it is emptied on both sides of a test.
class TitleFontsTest : public formattest::FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    SpecialFonts().Clear();
    // The file must be in place before LoadSpecialFonts() runs. The last value marks an eight-bit
    // font. UnicodeGreek lacks it, so RefreshFonts() leaves that face alone although its language
    // is Greek, while SubstituteFontForLanguage() still finds it.
    vestamar::test::writeFile(languageFile().parent_path() / "Fonts.xml",
                              vestamar::test::fontsXml({
                                  {"SymbolGreek", "el", "export", "true"},
                                  {"SymbolHebrew", "he", std::nullopt, "true"},
                                  {"SymbolTranslit", "x-tl", std::nullopt, "true"},
                                  {"SymbolSyriac", "syr", std::nullopt, "true"},
                                  {"UnicodeGreek", "el", std::nullopt, std::nullopt},
                              }));
    LoadSpecialFonts();

    TtblFields fields;
    // The order gives the indexes the tests use: Greek 0, Hebrew 1, Translit 2, Syriac 3, Body 4,
    // Lexicon 5. No format names Lexicon, so its changes show in the map alone.
    fields.fontNames = {{"Greek", "SymbolGreek"},   {"Hebrew", "SymbolHebrew"},  {"Translit", "SymbolTranslit"},
                        {"Syriac", "SymbolSyriac"}, {"Body", "Times New Roman"}, {"Lexicon", "UnicodeGreek"}};
    fields.formats = {TitleRecord("*Greek"), TitleRecord("*Hebrew"), TitleRecord("*Translit"), TitleRecord("*Syriac"),
                      TitleRecord("*Body")};
    bytes = vestamar::test::ttblBytes(fields);
    // The file object reads from the bytes member and lasts until SetUp() returns; the list is
    // loaded from it before the title takes the list over.
    input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
    auto list = std::make_unique<CFormatList>();
    list->Load(file);
    title.SetFormatList(std::move(list));
  }
  void TearDown() override { SpecialFonts().Clear(); }

  CFontMap& names() { return title.GetFormatList()->GetFontMap(); }
  // The faces in use now, by entry index. loadedFaces() gives the faces read from the file, which
  // substitution must leave as they were.
  std::vector<std::string> faces() {
    std::vector<std::string> all;
    for (int i = 0; i < names().GetCount(); ++i) all.push_back(names().GetAt(i)->GetFace());
    return all;
  }
  std::vector<std::string> loadedFaces() {
    std::vector<std::string> all;
    for (int i = 0; i < names().GetCount(); ++i) all.push_back(names().GetAt(i)->GetLoadedFace());
    return all;
  }

  // The faces straight after loading. The seventh is not in fontNames: the list adds that entry
  // itself, so indexes 0 to 5 still match the table.
  const std::vector<std::string> kLoaded{"SymbolGreek",     "SymbolHebrew", "SymbolTranslit", "SymbolSyriac",
                                         "Times New Roman", "UnicodeGreek", "Lucida Grande"};
  std::vector<std::uint8_t> bytes;
  CTitle title;
};

// With both arguments true, the eight-bit Greek, Hebrew and transliteration fonts get Unicode
// faces and the zoom goes from 150 back to 100. The eight-bit Syriac font keeps its face, as there
// is no substitute for it.
TEST_F(TitleFontsTest, RefreshSubstitutesEightBitFontsAndKeepsTheLoadedFaces) {
  title.GetFormatList()->SetZoom(150);
  // Emptied here so that the check below sees just what the refresh asks for. It must ask for
  // nothing: fonts are made when GetFont() is called.
  device.fontRequests.clear();
  EXPECT_TRUE(title.RefreshFonts(true, true));
  EXPECT_EQ((std::vector<std::string>{"Gentium", "SBL Hebrew", "Charis SIL", "SymbolSyriac", "Times New Roman",
                                      "UnicodeGreek", "Lucida Grande"}),
            faces());
  EXPECT_EQ(kLoaded, loadedFaces());
  EXPECT_EQ(100, title.GetFormatList()->GetZoom());
  EXPECT_EQ(100, names().GetZoom());
  EXPECT_TRUE(names().IsZoomSet());
  EXPECT_TRUE(device.fontRequests.empty());

  // The formats naming the entries draw in the new faces.
  ASSERT_NE(nullptr, title.GetFormatList()->GetFormat(0)->GetFontObject()->GetFont(dc));
  // The format still says "*Greek"; the new face reaches the device through the entry, as the
  // first request since the list was emptied.
  EXPECT_EQ("Gentium", device.fontRequests.at(0).face);

  // Without reset or substitution, every loaded face comes back.
  EXPECT_TRUE(title.RefreshFonts(false, false));
  EXPECT_EQ(kLoaded, faces());
  // The loaded faces are already back, so a second call finds nothing to change and returns false.
  EXPECT_FALSE(title.RefreshFonts(false, false));
}

// The language is matched against the registered special fonts. "el" finds entries 0 and 5, while
// "syc" has no registered font and changes nothing, although "syr" has one.
TEST_F(TitleFontsTest, SubstituteFontForLanguageTakesTheFaceAsUtf8) {
  EXPECT_TRUE(title.SubstituteFontForLanguage(u"el", u"Γραφή Pro"));
  std::vector<std::string> expected = kLoaded;
  // The family arrives as UTF-16 but is kept as UTF-8, which the Greek letters would reveal if it
  // were cut or narrowed.
  expected[0] = "Γραφή Pro";
  expected[5] = "Γραφή Pro";  // a special font of the language, eight-bit or not
  EXPECT_EQ(expected, faces());
  EXPECT_FALSE(title.SubstituteFontForLanguage(u"el", u"Γραφή Pro"));
  EXPECT_FALSE(title.SubstituteFontForLanguage(u"syc", u"Estrangelo"));
  EXPECT_TRUE(title.SubstituteFontForLanguage(u"syr", u"Estrangelo"));
  EXPECT_EQ("Estrangelo", faces()[3]);
  EXPECT_EQ(kLoaded, loadedFaces());
}

TEST_F(TitleFontsTest, ReplaceLoadedFaceMatchesTheLoadedFaceIgnoringCase) {
  // The rows share one title, so their order matters. The first puts Gentium into entry 4; the
  // second still matches that entry's loaded face but has nothing left to change and gives false.
  // "Times" fails because the whole face must match.
  const std::pair<const char*, bool> cases[] = {
      {"times new roman", true}, {"Times New Roman", false}, {"Times", false}, {"SYMBOLGREEK", true}};
  for (const auto& [loaded, changed] : cases) {
    SCOPED_TRACE(loaded);
    EXPECT_EQ(changed, title.ReplaceLoadedFace(loaded, "Gentium"));
  }
  EXPECT_EQ("Gentium", faces()[4]);
  // Entry 0 was found as "SYMBOLGREEK", and its neighbour at index 1 keeps its face.
  EXPECT_EQ("Gentium", faces()[0]);
  EXPECT_EQ("SymbolHebrew", faces()[1]);
}

// The default font goes to the entry loaded as Times New Roman, here index 4. The entry is found
// by its loaded face, so it can be found again after it was changed, which is what lets the last
// step restore it.
TEST_F(TitleFontsTest, SetDefaultFontTwiceChangesOnce) {
  EXPECT_TRUE(title.SetDefaultFont(u"Charis SIL"));
  EXPECT_EQ(u"Charis SIL", title.GetDefaultFont().view());
  EXPECT_EQ("Charis SIL", faces()[4]);
  EXPECT_FALSE(title.SetDefaultFont(u"Charis SIL"));
  // Back to the loaded face: the entry changes again.
  EXPECT_TRUE(title.SetDefaultFont(u"Times New Roman"));
  EXPECT_EQ(kLoaded, faces());
}

TEST(TitleFontsWithoutList, EveryOperationAnswersFalse) {
  CTitle title;
  EXPECT_EQ(nullptr, title.GetFormatList());
  EXPECT_FALSE(title.RefreshFonts(true, true));
  EXPECT_FALSE(title.SubstituteFontForLanguage(u"el", u"Gentium"));
  EXPECT_FALSE(title.ReplaceLoadedFace("Times New Roman", "Gentium"));
  EXPECT_FALSE(title.SetDefaultFont(u"Gentium"));
  // The default font is remembered even though there was no list to apply it to and the call
  // returned false.
  EXPECT_EQ(u"Gentium", title.GetDefaultFont().view());
}

// Runs the substitution against real fonts, where the other tests read face names or the requests
// made to the fixture's device.
TEST_F(TitleFontsTest, SubstitutedFacesResolveToInstalledFonts) {
  platform::CairoDevice::Settings settings;
  settings.fontConfigFile = std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "fonts" / "fonts.conf";
  // The settings must be filled in before the device is built from them. The installation and the
  // view are declared after the device and so are destroyed before it.
  platform::CairoDevice cairo(settings);
  platform::DeviceInstallation installation(cairo);
  platform::CairoHostView view(cairo, platform::ViewRect{0, 0, 64, 64});
  CDC* cairoDc = VWndView::Install(view).cdc();
  ASSERT_TRUE(title.RefreshFonts(true, true));
  // The resolved family can differ from the face asked for: format 1 asks for "SBL Hebrew" and the
  // test's font configuration answers with Ezra SIL.
  const std::pair<int, const char*> cases[] = {{0, "Gentium"}, {1, "Ezra SIL"}, {2, "Charis SIL"}};
  for (const auto& [number, family] : cases) {
    SCOPED_TRACE(family);
    CFont* font = title.GetFormatList()->GetFormat(number)->GetFontObject()->GetFont(cairoDc);
    ASSERT_NE(nullptr, font);
    ASSERT_NE(nullptr, font->GetDeviceFont());
    EXPECT_EQ(family, font->GetDeviceFont()->family());
  }
}

// A title with Greek, Hebrew and Syriac text, as opened: entries naming
// eight-bit special fonts of each script beside a body entry, and formats
// of each language, some naming an entry, some a face of their own.
class ScriptFontsTest : public TitleFontsTest {
 protected:
  void SetUp() override {
    TitleFontsTest::SetUp();
    TtblFields fields;
    // Cardo is not in Fonts.xml. What ties the entry "Points" to Hebrew is format 2, which names
    // it and has language 1037.
    fields.fontNames = {{"Greek", "SymbolGreek"},
                        {"Hebrew", "SymbolHebrew"},
                        {"Syriac", "SymbolSyriac"},
                        {"Body", "Times New Roman"},
                        {"Points", "Cardo"}};
    // Hebrew and Syriac each have a format with a face of its own, which a change to the map's
    // entries alone would miss. Formats 4 and 5 are English and must stay untouched by script
    // fonts.
    fields.formats = {LanguageRecord("*Greek", 1032),  LanguageRecord("SBL Hebrew", 1037),
                      LanguageRecord("*Points", 1037), LanguageRecord("Estrangelo Edessa", 1114),
                      LanguageRecord("*Body", 1033),   LanguageRecord("Charis SIL", 1033)};
    bytes = vestamar::test::ttblBytes(fields);
    input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
    auto list = std::make_unique<CFormatList>();
    list->Load(file);
    title.SetFormatList(std::move(list));
    // Substitutes as opening a title does. The snapshots must be taken after this, because
    // ResetFontMap() goes back to the faces of the opened title, such as Gentium, and not to the
    // loaded ones, such as SymbolGreek.
    title.RefreshFonts(true, true);
    openedFaces = faces();
    openedFormats = formatFaces();
  }
  // The face each format draws with, "*" faces resolved.
  std::vector<std::string> formatFaces() {
    std::vector<std::string> all;
    for (int i = 0; i < title.GetFormatList()->GetCount(); ++i) {
      FontDescription font;
      // Read through the font object and not from the format's record, so a face such as "*Points"
      // comes back as the entry's current face.
      title.GetFormatList()->GetFormat(i)->GetFontObject()->GetFontRecord(&font);
      all.push_back(FaceName(font));
    }
    return all;
  }
  std::vector<std::string> openedFaces;
  std::vector<std::string> openedFormats;
};

TEST_F(ScriptFontsTest, AScriptFontChangesOnlyItsLanguagesFacesUntilTheMapIsReset) {
  // Faces by index: entries Greek, Hebrew, Syriac, Body, Points, then the
  // list's own "Hack_Hebrew"; formats as in SetUp.
  ASSERT_EQ(
      (std::vector<std::string>{"Gentium", "SBL Hebrew", "SymbolSyriac", "Times New Roman", "Cardo", "Lucida Grande"}),
      openedFaces);
  // A case lists just what should change; other entries and formats are expected to keep the faces
  // of the opened title.
  struct Case {
    const char16_t* language;
    const char16_t* family;
    bool changes;
    std::vector<int> entries;  // the entries that take the family
    std::vector<int> formats;  // the formats that draw in it
  };
  // For "he", entries 1 and 4 take the family, format 1 changes its own face and format 2 follows
  // entry 4. For "syr", no format names entry 2, so format 3 changes only because its own language
  // is Syriac.
  const Case cases[] = {
      {u"he", u"Ezra SIL", true, {1, 4}, {1, 2}},
      {u"el", u"Gentium Plus", true, {0}, {0}},
      {u"syr", u"Noto Sans Syriac", true, {2}, {3}},
      // Scripts the user gives no family to, and no script at all.
      {u"x-tl", u"Charis SIL", false, {}, {}},
      {u"fr", u"Charis SIL", false, {}, {}},
      {u"", u"Charis SIL", false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language, c.language + std::char_traits<char16_t>::length(c.language)));
    const std::string family = Utf16TextToUtf8(c.family);
    EXPECT_EQ(c.changes, title.SetScriptFont(c.language, c.family));
    // Starting from the full snapshot means that a face changed by mistake fails the comparison as
    // well.
    std::vector<std::string> expectedFaces = openedFaces;
    for (int i : c.entries) expectedFaces[static_cast<std::size_t>(i)] = family;
    std::vector<std::string> expectedFormats = openedFormats;
    for (int i : c.formats) expectedFormats[static_cast<std::size_t>(i)] = family;
    EXPECT_EQ(expectedFaces, faces());
    EXPECT_EQ(expectedFormats, formatFaces());
    EXPECT_FALSE(title.SetScriptFont(c.language, c.family)) << "a second time";

    // The fonts are made again in the new family.
    if (!c.formats.empty()) {
      // Emptied so that the last request belongs to the GetFont() call below. That call must reach
      // the device, or the new family would show in the records and not in the drawn text.
      device.fontRequests.clear();
      ASSERT_NE(nullptr, title.GetFormatList()->GetFormat(c.formats.back())->GetFontObject()->GetFont(dc));
      ASSERT_FALSE(device.fontRequests.empty());
      EXPECT_EQ(family, device.fontRequests.back().face);
    }

    // Reports whether there was something to undo, so its answer equals that of SetScriptFont().
    // It also brings the shared title back to its opened state for the next case.
    EXPECT_EQ(c.changes, title.ResetFontMap());
    EXPECT_EQ(openedFaces, faces());
    EXPECT_EQ(openedFormats, formatFaces());
    EXPECT_FALSE(title.ResetFontMap()) << "a second time";
  }
}

// Three kinds of change are made and one survives. Entry 3 keeps the default font Charis SIL,
// entry 2 goes from Estrangelo back to SymbolSyriac, and entry 1 and format 1 lose Ezra SIL.
TEST_F(ScriptFontsTest, ResetFontMapKeepsTheDefaultFontAndUndoesOtherSubstitutions) {
  ASSERT_TRUE(title.SetDefaultFont(u"Charis SIL"));
  ASSERT_TRUE(title.ReplaceLoadedFace("SymbolSyriac", "Estrangelo"));
  ASSERT_TRUE(title.SetScriptFont(u"he", u"Ezra SIL"));
  EXPECT_TRUE(title.ResetFontMap());
  std::vector<std::string> expected = openedFaces;
  expected[3] = "Charis SIL";
  EXPECT_EQ(expected, faces());
  EXPECT_EQ(openedFormats[1], formatFaces()[1]);
  EXPECT_FALSE(title.ResetFontMap());
}

// A reader's Bible as importers write it: formats naming the standard face
// themselves beside formats naming it through entries, one Greek format
// among them, and one format with a face of its own.
class DefaultFontTest : public TitleFontsTest {
 protected:
  void SetUp() override {
    TitleFontsTest::SetUp();
    TtblFields fields;
    fields.fontNames = {{"Body", "Times New Roman"}, {"Greek", "Times New Roman"}};
    // Formats 0 and 1 name the standard face directly, 2 and 4 reach it through an entry, and 3
    // has another face. Format 1 is Hebrew and format 4 Greek, so a script font can take each of
    // them away from the default font.
    fields.formats = {LanguageRecord("Times New Roman", 1033), LanguageRecord("Times New Roman", 1037),
                      LanguageRecord("*Body", 1033), LanguageRecord("Charis SIL", 1033),
                      LanguageRecord("*Greek", 1032)};
    bytes = vestamar::test::ttblBytes(fields);
    open(title);
  }
  // Loads a new list from the same bytes for each title, so the cases below can start from equal
  // titles without sharing a list.
  void open(CTitle& opened) {
    input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
    auto list = std::make_unique<CFormatList>();
    list->Load(file);
    opened.SetFormatList(std::move(list));
    opened.RefreshFonts(true, true);
  }
  // The family of each format's font as drawing makes it.
  std::vector<std::string> drawnFaces(CTitle& drawn) {
    std::vector<std::string> all;
    for (int i = 0; i < drawn.GetFormatList()->GetCount(); ++i) {
      CFont* font = drawn.GetFormatList()->GetFormat(i)->GetFontObject()->GetFont(dc);
      // A missing font becomes an empty name, so the result keeps one element per format and the
      // comparison shows which one failed.
      all.push_back(font != nullptr && font->GetDeviceFont() != nullptr ? font->GetDeviceFont()->family() : "");
    }
    return all;
  }
};

// The window gives the title the user's default font when it opens the
// file, the display applies the script fonts of the display settings, and
// the user may choose another default font while the window is open.
TEST_F(DefaultFontTest, TheDefaultFontReachesTheStandardFaceButNotTextAScriptFontHolds) {
  // Format 3 names Charis SIL itself, so it keeps that face in each case whatever the default font
  // or script font is.
  const std::string tnr = "Times New Roman", serif = "DejaVu Serif", own = "Charis SIL";
  struct Case {
    const char* name;
    std::function<void(CTitle&)> steps;
    std::vector<std::string> drawn;  // by format, as in SetUp
  };
  const Case cases[] = {
      {"opened with the registered default",
       [](CTitle& t) { t.SetDefaultFont(u"Times New Roman"); },
       {tnr, tnr, tnr, own, tnr}},
      {"another default chosen",
       [](CTitle& t) {
         t.SetDefaultFont(u"Times New Roman");
         t.SetDefaultFont(u"DejaVu Serif");
       },
       {serif, serif, serif, own, serif}},
      {"chosen, then the standard face again",
       [](CTitle& t) {
         t.SetDefaultFont(u"DejaVu Serif");
         t.SetDefaultFont(u"Times New Roman");
       },
       {tnr, tnr, tnr, own, tnr}},
      {"a Hebrew script font, then another default",
       [](CTitle& t) {
         // Format 1 is taken by the Hebrew script font, so the default set afterwards reaches
         // formats 0, 2 and 4 and leaves Ezra SIL in place.
         t.SetDefaultFont(u"Times New Roman");
         t.SetScriptFont(u"he", u"Ezra SIL");
         t.SetDefaultFont(u"DejaVu Serif");
       },
       {serif, "Ezra SIL", serif, own, serif}},
      {"a Greek script font on an entry, then another default",
       [](CTitle& t) {
         // Format 4 gets its face from the entry "Greek", which was loaded with the standard face.
         // Once the script font holds that entry, the later default must pass it by, while "Body"
         // takes it.
         t.SetScriptFont(u"el", u"Gentium");
         t.SetDefaultFont(u"DejaVu Serif");
       },
       {serif, serif, serif, own, "Gentium"}},
      {"script fonts reset to automatic under another default",
       [](CTitle& t) {
         // The reset removes both script fonts, and formats 1 and 4 then take the default in
         // force, DejaVu Serif, instead of the face in the file.
         t.SetScriptFont(u"he", u"Ezra SIL");
         t.SetScriptFont(u"el", u"Gentium");
         t.SetDefaultFont(u"DejaVu Serif");
         t.ResetFontMap();
       },
       {serif, serif, serif, own, serif}},
      {"reset, then the standard face again",
       [](CTitle& t) {
         // A reset under another default must not lose track of which formats follow the standard
         // face, or the next SetDefaultFont() could not bring them back.
         t.SetDefaultFont(u"DejaVu Serif");
         t.ResetFontMap();
         t.SetDefaultFont(u"Times New Roman");
         t.ResetFontMap();
       },
       {tnr, tnr, tnr, own, tnr}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own title, because the steps leave their changes behind.
    CTitle opened;
    open(opened);
    // Fonts made before the change must not be drawn with after it.
    ASSERT_EQ((std::vector<std::string>{tnr, tnr, tnr, own, tnr}), drawnFaces(opened));
    c.steps(opened);
    EXPECT_EQ(c.drawn, drawnFaces(opened));
  }
}

TEST_F(DefaultFontTest, TheSameDefaultTwiceChangesNothingAndTheFileKeepsItsFaces) {
  EXPECT_TRUE(title.SetDefaultFont(u"DejaVu Serif"));
  EXPECT_FALSE(title.SetDefaultFont(u"DejaVu Serif"));
  // The two entries and the list's own one still report the faces read from the file, even while
  // they draw in DejaVu Serif.
  EXPECT_EQ((std::vector<std::string>{"Times New Roman", "Times New Roman", "Lucida Grande"}), loadedFaces());
  // Back to the standard face: every changed format changes back, so a
  // reset finds nothing left to undo.
  EXPECT_TRUE(title.SetDefaultFont(u"Times New Roman"));
  EXPECT_FALSE(title.ResetFontMap());
}

// Without a format list there are no entries or formats to change, so both calls must return false
// and not reach for the list.
TEST(TitleScriptFontsWithoutList, AnswerFalse) {
  CTitle title;
  EXPECT_FALSE(title.SetScriptFont(u"he", u"Ezra SIL"));
  EXPECT_FALSE(title.ResetFontMap());
}

}  // namespace
}  // namespace titletest
