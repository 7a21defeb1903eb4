// What the article and paragraph tests share: a title, its format list of
// two formats and a style table (0 left to right, 1 right to left), and
// helpers that read records written by tests/support/article_record_writer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../runs/run_fakes.h"
#include "../runs/run_stream.h"
#include "layout/article/article.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/runs/char_run.h"
#include "layout/style/para_style_table.h"
#include "support/article_record_writer.h"
#include "support/run_record_writer.h"
#include "support/style_table_writer.h"

namespace layout_testing {

// A text run record of UTF-16 text in format 0 with the flags.
inline vestamar::test::RecordBytes TextRunRecord(const std::u16string& text, std::uint16_t flags = 0,
                                                 std::uint16_t format = 0) {
  vestamar::test::ByteWriter w;
  vestamar::test::TextRunSpec spec;
  spec.text = text;
  spec.header.flags = flags;
  spec.format = format;
  vestamar::test::writeTextRun(w, spec);
  return w.take();
}

// A paragraph of text runs; its stored length is the sum of their texts
// plus its end.
inline vestamar::test::ParagraphSpec TextParagraph(const std::vector<std::u16string>& texts, std::int16_t style = 0) {
  vestamar::test::ParagraphSpec spec;
  spec.style = style;
  std::size_t length = 1;
  for (const std::u16string& text : texts) {
    spec.runs.push_back(TextRunRecord(text));
    length += text.size();
  }
  spec.length = static_cast<std::uint16_t>(length);
  return spec;
}

inline vestamar::test::ParaListSpec ListOf(const std::vector<vestamar::test::ParagraphSpec>& paras) {
  vestamar::test::ParaListSpec list;
  for (const auto& para : paras) {
    list.entries.push_back(vestamar::test::paragraphEntry(para));
    list.totalLength += para.length;
  }
  return list;
}

struct ArticleFixture {
  ArticleFixture() {
    formats.Add(std::make_unique<CFormat>());
    formats.Add(std::make_unique<CFormat>());
    vestamar::test::StyleSpec left;
    vestamar::test::StyleSpec right;
    right.number = 1;
    right.flags = 0x0006;  // right to left, aligned left
    RunStream data(vestamar::test::styleTable({left, right}));
    styles.Load(data.file, &formats, nullptr);
    title.formatList = &formats;
  }

  // Reads the record into `article` as article `number` of the title.
  void Load(CArticle& article, const std::vector<std::uint8_t>& record, std::int32_t number = 7) {
    RunStream data(record);
    article.Reset();
    article.SetTitle(&title);
    article.SetArticleNumber(number);
    article.Load(data.file, &formats, &styles, &title, nullptr, 0);
    consumed = static_cast<std::size_t>(data.file.position());
  }

  // One paragraph read as a paragraph entry.
  std::unique_ptr<CPara> ReadPara(const vestamar::test::ParagraphSpec& spec, std::uint16_t state = 0) {
    RunStream data(vestamar::test::paragraphEntry(spec));
    return CreatePara(data.file, &styles, &formats, &title, nullptr, state);
  }

  FakeTitle title;
  CFormatList formats;
  CParaStyleTable styles;
  std::size_t consumed = 0;
};

}  // namespace layout_testing
