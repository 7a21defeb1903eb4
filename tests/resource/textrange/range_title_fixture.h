// A small title for the text range tests: articles described by the texts
// of their header and body paragraphs (one text run each, its length the
// text and the paragraph end), an article index whose character counts are
// the lists' index lengths, and a header style (number 1) so that header
// lists flow on into their bodies. A range is bound to it over a fake
// resource.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../layout/title/title_fixture.h"
#include "fake_text_range_resource.h"
#include "layout/style/para_style.h"
#include "layout/style/para_style_table.h"
#include "layout/title/title.h"
#include "refs/system/bible_reference_data.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace text_range_testing {

struct ArticleTexts {
  ArticleTexts(std::optional<std::vector<std::u16string>> header, std::optional<std::vector<std::u16string>> body)
      : header(std::move(header)), body(std::move(body)) {}

  std::optional<std::vector<std::u16string>> header;
  std::optional<std::vector<std::u16string>> body;
  // Header paragraphs of the header style: the header flows on.
  bool headerFlows = true;
  // Body paragraphs of the header style too (a body that claims to flow on).
  bool bodyFlows = false;
  // The body's runs carry these field bits (field text runs).
  std::uint32_t bodyFields = 0;
  // The run flags and the link (field codes) of each body paragraph's run,
  // by place (none: 0 and no link).
  std::vector<std::uint16_t> bodyRunFlags;
  std::vector<std::string> bodyRunLinks;
  // The article's character count in the article index, when not the
  // lists' index lengths.
  std::optional<std::uint32_t> length;
};

inline constexpr std::int16_t kHeaderStyleNumber = 1;

// The title's files name no paragraph styles: style 0 for bodies and a
// header style, which tells a header list from a body.
inline void AddBodyAndHeaderStyles(CTitle& title, std::int16_t headerStyle) {
  CParaStyleTable* styles = title.GetStyleTable();
  if (styles == nullptr) return;
  auto body = std::make_unique<CParaStyle>();
  body->SetNumber(0);
  styles->Add(std::move(body));
  auto header = std::make_unique<CParaStyle>();
  header->SetNumber(headerStyle);
  header->m_wStyleFlags = CParaStyle::kHeaderStyle;
  styles->Add(std::move(header));
}

inline vestamar::test::ParaListSpec ListOfTexts(const std::vector<std::u16string>& texts, std::int16_t style,
                                                std::uint32_t fields = 0,
                                                const std::vector<std::uint16_t>& runFlags = {},
                                                const std::vector<std::string>& runLinks = {}) {
  using namespace vestamar::test;
  ParaListSpec list;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::u16string& text = texts[i];
    ByteWriter run;
    TextRunSpec textRun;
    textRun.text = text;
    if (i < runFlags.size()) textRun.header.flags = runFlags[i];
    if (i < runLinks.size() && !runLinks[i].empty()) {
      textRun.header.flags |= 0x0001;
      textRun.header.link = runLinks[i];
    }
    if (fields != 0) {
      textRun.type = kFieldTextRunType;
      textRun.fields = fields;
    }
    writeTextRun(run, textRun);
    ParagraphSpec para;
    para.style = style;
    para.runs.push_back(run.take());
    para.length = static_cast<std::uint16_t>(text.size() + 1);
    list.entries.push_back(paragraphEntry(para));
    list.totalLength += para.length;
  }
  return list;
}

// The title over the articles, opened, with its cumulative starts.
struct RangeTitle {
  explicit RangeTitle(const std::vector<ArticleTexts>& articles, bool continuous = false) {
    // The book index opens in the reference maps.
    referenceData = refs::LoadBibleReferenceData();
    std::vector<std::vector<std::uint8_t>> records;
    std::uint32_t running = 0;
    for (const ArticleTexts& texts : articles) {
      vestamar::test::ArticleSpec article;
      std::uint32_t length = 0;
      if (texts.header) {
        article.header = ListOfTexts(*texts.header, texts.headerFlows ? kHeaderStyleNumber : 0);
        length += article.header->totalLength;
      }
      if (texts.body) {
        article.body = ListOfTexts(*texts.body, texts.bodyFlows ? kHeaderStyleNumber : 0, texts.bodyFields,
                                texts.bodyRunFlags, texts.bodyRunLinks);
        length += article.body->totalLength;
      }
      records.push_back(vestamar::test::articleRecord(article));
      starts.push_back(running);
      running += texts.length.value_or(length);
      ends.push_back(running);
    }
    auto described = title_testing::TitleWith(records);
    if (continuous) described.titleData->options |= CTitle::kContinuousText;
    vestamar::test::TitleFileBytes written = vestamar::test::titleFile(described);
    auto book = title_testing::BookFor(written.recordOffsets);
    book.articles->charCounts = ends;
    files = std::make_unique<title_testing::TitleFiles>(std::move(written.bytes),
                                                        vestamar::test::bookIndexFile(book).build());
    opened = files->object->Open();
    AddBodyAndHeaderStyles(*files->object, kHeaderStyleNumber);
  }

  CTitle& title() { return *files->object; }

  // A new range bound to the title over the resource.
  std::unique_ptr<KardoRes::CKardoResourceTextRange> Range(FakeTextRangeResource& resource) {
    auto range = std::make_unique<KardoRes::CKardoResourceTextRange>();
    range->Init(&resource, &title());
    return range;
  }

  std::unique_ptr<title_testing::TitleFiles> files;
  bool referenceData = false;
  bool opened = false;
  std::vector<std::uint32_t> starts;
  std::vector<std::uint32_t> ends;
};

}  // namespace text_range_testing
