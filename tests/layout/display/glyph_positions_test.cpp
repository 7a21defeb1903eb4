// Words stand where Pango puts them. The display window draws real lines
// through the image backend, run by run; each line is then laid out again by
// Pango alone, whole, in the fonts of its runs, with Pango's own settings,
// and every glyph the window drew must lie within one device pixel of
// Pango's place for it. Lines of the KJV, the WEB, the Greek headwords of
// the lexicon and pointed Hebrew, at 100 % and 150 %.
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "../article/kjv_article.h"
#include "../title/title_fixture.h"
#include "core/unicode/utf8.h"
#include "display_host/display_host.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/sword_export.h"
#include "layout/title/title.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_font.h"
#include "platform/view/cairo/cairo_handles.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "refs/system/bible_reference_data.h"
#include "support/files.h"

namespace glyph_positions_test {
namespace {

namespace fs = std::filesystem;
using platform::ViewRect;
using vestamar::devtools::DisplayHost;
using vestamar::kjvimport::Verse;

const fs::path kData = VESTAMAR_TEST_DATA_DIR;

// A text the window drew: where its glyphs went and what Pango needs to lay
// it out again.
struct Piece {
  std::u16string text;
  double baseline = 0;
  std::vector<double> origins;
  std::string font;  // a Pango font description
  bool complex = false;
};

// The image backend, keeping every unturned text it draws.
class GlyphKeepingView : public platform::CairoHostView {
 public:
  using CairoHostView::CairoHostView;
  void drawText(std::optional<std::u16string_view> text, const ViewRect& rect, int angle) override {
    if (text && !text->empty() && angle == 0) {
      Piece piece{std::u16string(*text), rect.y, glyphOrigins(*text, rect), {}, requiresComplexLayout(*text)};
      if (const auto* font = dynamic_cast<const platform::CairoFont*>(selectedFont())) {
        platform::detail::FontDescription description(pango_font_description_copy(font->description()));
        if (piece.complex) {
          const std::string family = platform::complexLayoutFamily(language(), font);
          if (!family.empty()) pango_font_description_set_family(description.get(), family.c_str());
        }
        char* name = pango_font_description_to_string(description.get());
        piece.font = name;
        g_free(name);
      }
      pieces.push_back(std::move(piece));
    }
    CairoHostView::drawText(text, rect, angle);
  }
  std::vector<Piece> pieces;
};

// Pango with its own defaults over the test fonts, one point per pixel.
class PangoReference {
 public:
  PangoReference() {
    config_ = FcConfigCreate();
    const fs::path file = kData / "fonts" / "fonts.conf";
    EXPECT_TRUE(FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue));
    EXPECT_TRUE(FcConfigBuildFonts(config_));
    fontMap_.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_.get()), config_);
    context_.reset(pango_font_map_create_context(fontMap_.get()));
    pango_cairo_context_set_resolution(context_.get(), 72);
  }
  ~PangoReference() { FcConfigDestroy(config_); }

  // The glyph origins of the pieces laid out as one line, each in its font,
  // in visual order from x 0.
  std::vector<double> Origins(const std::vector<const Piece*>& line) {
    std::string utf8;
    platform::detail::GObject<PangoLayout> layout(pango_layout_new(context_.get()));
    PangoAttrList* attributes = pango_attr_list_new();
    for (const Piece* piece : line) {
      const std::string text = UnicodeRangeToUTF8(piece->text);
      PangoFontDescription* description = pango_font_description_from_string(piece->font.c_str());
      PangoAttribute* font = pango_attr_font_desc_new(description);
      pango_font_description_free(description);
      font->start_index = static_cast<guint>(utf8.size());
      font->end_index = static_cast<guint>(utf8.size() + text.size());
      pango_attr_list_insert(attributes, font);
      utf8 += text;
    }
    // The window's paragraphs run left to right; text drawn whole as a
    // right-to-left paragraph (the complex path) takes its direction from
    // its letters.
    const bool complex = std::all_of(line.begin(), line.end(), [](const Piece* piece) { return piece->complex; });
    pango_context_set_base_dir(context_.get(), complex ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    pango_layout_context_changed(layout.get());
    pango_layout_set_auto_dir(layout.get(), complex);
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
    std::vector<double> origins;
    PangoLayoutLine* first = pango_layout_get_line_readonly(layout.get(), 0);
    int x = 0;
    for (const GSList* item = first != nullptr ? first->runs : nullptr; item != nullptr; item = item->next) {
      const PangoGlyphString* glyphs = static_cast<const PangoGlyphItem*>(item->data)->glyphs;
      for (int i = 0; i < glyphs->num_glyphs; ++i) {
        origins.push_back(static_cast<double>(x + glyphs->glyphs[i].geometry.x_offset) / PANGO_SCALE);
        x += glyphs->glyphs[i].geometry.width;
      }
    }
    return origins;
  }

 private:
  FcConfig* config_ = nullptr;
  platform::detail::GObject<PangoFontMap> fontMap_;
  platform::detail::GObject<PangoContext> context_;
};

// Verses of one line each, cut into a run per word as tagged words are
// (or one run a verse).
std::vector<Verse> VersesOf(const std::vector<std::u16string>& lines, bool runPerWord) {
  std::vector<Verse> verses;
  int number = 1;
  for (const std::u16string& line : lines) {
    Verse verse;
    verse.osisId = "John.1." + std::to_string(number);
    verse.book = 43;
    verse.chapter = 1;
    verse.verse = number++;
    verse.text = line;
    std::size_t at = runPerWord ? 0 : line.size();
    while (at < line.size()) {
      const std::size_t end = std::min(line.find(u' ', at), line.size());
      if (end > at) {
        verse.strongs.push_back({'G', static_cast<std::uint32_t>(verse.verse), static_cast<std::uint32_t>(at),
                                 static_cast<std::uint32_t>(end - at)});
      }
      at = end + 1;
    }
    verses.push_back(std::move(verse));
  }
  return verses;
}

std::vector<std::u16string> Utf8Lines(const std::string& text) {
  std::vector<std::u16string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) {
      const unicode::ustring units = UTF8ToUString(text.data() + at, end - at);
      lines.emplace_back(units.c_str(), units.size());
    }
    at = end + 1;
  }
  return lines;
}

// The Greek headwords of the lexicon excerpt, a dozen to a line.
std::vector<std::u16string> GreekHeadwordLines() {
  const std::string imp = vestamar::test::readFileText((kData / "sword" / "strongs_greek_excerpt.imp").string());
  const std::regex orth("<orth>([^<]+)</orth>");
  std::vector<std::string> words;
  for (auto it = std::sregex_iterator(imp.begin(), imp.end(), orth); it != std::sregex_iterator(); ++it) {
    words.push_back((*it)[1]);
  }
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += words[i] + (i % 12 == 11 ? "\n" : " ");
  return Utf8Lines(text);
}

std::vector<std::uint8_t> ArticleOf(const std::vector<Verse>& verses, const std::u16string& heading) {
  std::vector<const Verse*> pointers;
  for (const Verse& verse : verses) pointers.push_back(&verse);
  return layout_testing::ChapterArticle(pointers, "John", heading);
}

class GlyphPositionsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = kData / "fonts" / "fonts.conf";
    device_ = new platform::CairoDevice(settings);
  }
  static void TearDownTestSuite() {
    delete device_;
    device_ = nullptr;
  }
  void TearDown() override {
    if (host_) host_->window().ClearTitle();
    host_.reset();
    view_.reset();
    parent_.reset();
  }

  // The pieces of a painting of the article, by baseline.
  std::map<double, std::vector<const Piece*>> Paint(CTitle& title, std::int32_t article, std::int32_t zoom) {
    if (host_) host_->window().ClearTitle();
    host_.reset();
    parent_ = std::make_unique<platform::CairoHostView>(*device_, ViewRect{0, 0, 640, 480});
    view_ = std::make_unique<GlyphKeepingView>(*device_, ViewRect{0, 0, 640, 480});
    host_ = std::make_unique<DisplayHost>(*parent_, *view_);
    EXPECT_TRUE(host_->Open(title, article, zoom));
    host_->Paint();
    std::map<double, std::vector<const Piece*>> lines;
    for (const Piece& piece : view_->pieces) lines[piece.baseline].push_back(&piece);
    return lines;
  }

  static platform::CairoDevice* device_;
  platform::DeviceInstallation installation_{*device_};
  // Outlives the window, which lets go of it in TearDown.
  std::unique_ptr<title_testing::TitleFiles> files_;
  std::unique_ptr<platform::CairoHostView> parent_;
  std::unique_ptr<GlyphKeepingView> view_;
  std::unique_ptr<DisplayHost> host_;
};

platform::CairoDevice* GlyphPositionsTest::device_ = nullptr;

TEST_F(GlyphPositionsTest, EveryGlyphWithinOnePixelOfPangosLine) {
  const auto web = [] {
    std::string osis = vestamar::test::readFileText((kData / "sword" / "web_excerpt.osis.xml").string());
    vestamar::kjvimport::VerseElementsToMilestones(osis);
    const auto names = vestamar::kjvimport::LoadBookNames(vestamar::kjvimport::DefaultBookNamesPath());
    vestamar::kjvimport::OsisBookNumbers books(*names);
    vestamar::kjvimport::OsisReadOptions options;
    options.notesSeparateWords = true;
    return vestamar::kjvimport::ReadOsisExport(osis, books, options);
  }();
  const std::vector<Verse> greek = VersesOf(GreekHeadwordLines(), true);
  // In a left-to-right paragraph words of their own would stand in reading
  // order from the left: a verse is one run.
  const std::vector<Verse> hebrew =
      VersesOf(Utf8Lines(vestamar::test::readFileText((kData / "hebrew" / "genesis1_1-3.txt").string())), false);
  files_ = title_testing::TitleFiles::Make(title_testing::TitleWith(
      {layout_testing::John3Article(), layout_testing::Psalm119Article(), ArticleOf(web.verses, u"WEB"),
       ArticleOf(greek, u"Greek"), ArticleOf(hebrew, u"Hebrew")}));
  ASSERT_TRUE(files_->object->Open());

  struct Case {
    const char* name;
    std::int32_t article;
  };
  const Case cases[] = {{"KJV John 3", 0}, {"KJV Psalm 119", 1}, {"WEB", 2}, {"Greek", 3}, {"Hebrew", 4}};
  PangoReference pango;
  for (const Case& c : cases) {
    for (const std::int32_t zoom : {100, 150}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(zoom) + " %");
      const auto lines = Paint(*files_->object, c.article, zoom);
      int compared = 0;
      for (const auto& [baseline, pieces] : lines) {
        std::vector<double> ours;
        std::u16string text;
        for (const Piece* piece : pieces) {
          ours.insert(ours.end(), piece->origins.begin(), piece->origins.end());
          text += piece->text;
        }
        std::vector<double> reference = pango.Origins(pieces);
        const std::string shown = UnicodeRangeToUTF8(text);
        ASSERT_EQ(ours.size(), reference.size()) << shown;
        if (ours.empty()) continue;
        // Both in visual order, measured from the leftmost glyph.
        std::sort(ours.begin(), ours.end());
        std::sort(reference.begin(), reference.end());
        for (std::size_t i = 0; i < ours.size(); ++i) {
          const double drawn = ours[i] - ours.front();
          const double expected = reference[i] - reference.front();
          ASSERT_LE(std::abs(drawn - expected), 1.0) << "glyph " << i << " of \"" << shown << "\"";
        }
        ++compared;
      }
      EXPECT_GE(compared, 2) << "lines drawn";
    }
  }
}

}  // namespace
}  // namespace glyph_positions_test
