#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/format/font_object.h"
#include "layout/format/format_list.h"
#include "layout/format/special_fonts.h"
#include "layout/format/format_fixture.h"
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

FormatRecordFields TitleRecord(const std::string& face) {
  FormatRecordFields record;
  record.font.face = face;
  return record;
}

class TitleFontsTest : public formattest::FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    SpecialFonts().Clear();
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
    fields.fontNames = {{"Greek", "SymbolGreek"},
                        {"Hebrew", "SymbolHebrew"},
                        {"Translit", "SymbolTranslit"},
                        {"Syriac", "SymbolSyriac"},
                        {"Body", "Times New Roman"},
                        {"Lexicon", "UnicodeGreek"}};
    fields.formats = {TitleRecord("*Greek"), TitleRecord("*Hebrew"), TitleRecord("*Translit"),
                      TitleRecord("*Syriac"), TitleRecord("*Body")};
    bytes = vestamar::test::ttblBytes(fields);
    input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
    auto list = std::make_unique<CFormatList>();
    list->Load(file);
    title.SetFormatList(std::move(list));
  }
  void TearDown() override { SpecialFonts().Clear(); }

  CFontMap& names() { return title.GetFormatList()->GetFontMap(); }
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

  const std::vector<std::string> kLoaded{"SymbolGreek",  "SymbolHebrew",    "SymbolTranslit", "SymbolSyriac",
                                         "Times New Roman", "UnicodeGreek", "Lucida Grande"};
  std::vector<std::uint8_t> bytes;
  CTitle title;
};

TEST_F(TitleFontsTest, RefreshSubstitutesEightBitFontsAndKeepsTheLoadedFaces) {
  title.GetFormatList()->SetZoom(150);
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
  EXPECT_EQ("Gentium", device.fontRequests.at(0).face);

  // Without reset or substitution, every loaded face comes back.
  EXPECT_TRUE(title.RefreshFonts(false, false));
  EXPECT_EQ(kLoaded, faces());
  EXPECT_FALSE(title.RefreshFonts(false, false));
}

TEST_F(TitleFontsTest, SubstituteFontForLanguageTakesTheFaceAsUtf8) {
  EXPECT_TRUE(title.SubstituteFontForLanguage(u"el", u"Γραφή Pro"));
  std::vector<std::string> expected = kLoaded;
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
  const std::pair<const char*, bool> cases[] = {
      {"times new roman", true}, {"Times New Roman", false}, {"Times", false}, {"SYMBOLGREEK", true}};
  for (const auto& [loaded, changed] : cases) {
    SCOPED_TRACE(loaded);
    EXPECT_EQ(changed, title.ReplaceLoadedFace(loaded, "Gentium"));
  }
  EXPECT_EQ("Gentium", faces()[4]);
  EXPECT_EQ("Gentium", faces()[0]);
  EXPECT_EQ("SymbolHebrew", faces()[1]);
}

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
  EXPECT_EQ(u"Gentium", title.GetDefaultFont().view());
}

TEST_F(TitleFontsTest, SubstitutedFacesResolveToInstalledFonts) {
  platform::CairoDevice::Settings settings;
  settings.fontConfigFile = std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "fonts" / "fonts.conf";
  platform::CairoDevice cairo(settings);
  platform::DeviceInstallation installation(cairo);
  platform::CairoHostView view(cairo, platform::ViewRect{0, 0, 64, 64});
  CDC* cairoDc = VWndView::Install(view).cdc();
  ASSERT_TRUE(title.RefreshFonts(true, true));
  const std::pair<int, const char*> cases[] = {{0, "Gentium"}, {1, "Ezra SIL"}, {2, "Charis SIL"}};
  for (const auto& [number, family] : cases) {
    SCOPED_TRACE(family);
    CFont* font = title.GetFormatList()->GetFormat(number)->GetFontObject()->GetFont(cairoDc);
    ASSERT_NE(nullptr, font);
    ASSERT_NE(nullptr, font->GetDeviceFont());
    EXPECT_EQ(family, font->GetDeviceFont()->family());
  }
}

}  // namespace
}  // namespace titletest
