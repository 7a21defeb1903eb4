// Paragraph output: list framing per form, HTML spans of links, fields and
// formats, RTF format groups, footnotes, attribute escaping.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "layout/article/para_copy.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/format/log_font.h"
#include "layout/title/title.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "text/richtext/escape_xml.h"

namespace {

using layout_testing::ArticleFixture;
using layout_testing::ListOf;
using layout_testing::RecordingSink;
using layout_testing::RunStream;
using layout_testing::TextParagraph;
using layout_testing::TextRunRecord;

// The recording sink, with the footnote and table calls of paragraph output:
// N(target) begin, n end, F(target) the run's footnote, X/x the table.
class ParaSink : public RecordingSink {
 public:
  using RecordingSink::RecordingSink;
  // A false answer makes the paragraph skip both the closing call and the footnote itself, so
  // beginAnswer lets a test play a sink that refuses.
  bool WriteNoteReference(const std::string& target) override {
    transcript += "N(" + target + ")";
    return beginAnswer;
  }
  void EndNoteReference() override { transcript += "n()"; }
  void WriteNote(const CRun&, const std::string& target) override { transcript += "F(" + target + ")"; }
  void BeginInterlinearTable(bool rtl) override { transcript += rtl ? "X(rtl)" : "X()"; }
  void EndInterlinearTable() override { transcript += "x()"; }
  bool TakeNewReference() override { return newReference; }
  platform::View* GetView() const override { return view; }
  // The switches below are what the sink answers to the paragraph's questions; a test changes them
  // before it copies. A null view stands for a sink that has none.
  bool beginAnswer = true;
  bool newReference = false;
  platform::View* view = nullptr;
};

struct CopyFixture : ArticleFixture {
  // Registers a bold format, weight 700, and keeps its index so that a run record can name it. The
  // formats belong to the fixture, so the index is good only for lists read through the same
  // fixture.
  CopyFixture() {
    FormatRecord record;
    record.font = DefaultLogFont();
    record.font.weight = 700;
    bold = formats.FindOrAddFromRecord(record, true)->GetIndex();
  }

  // Writes the paragraphs as a list record and reads it back, so the tests copy what the reader
  // produces. The constructor takes formats before styles, the other way round from CMiniParaList.
  std::unique_ptr<CParaList> List(const std::vector<vestamar::test::ParagraphSpec>& paras) {
    vestamar::test::ByteWriter w;
    vestamar::test::writeParaList(w, ListOf(paras));
    RunStream data(w.take());
    return std::make_unique<CParaList>(data.file, &formats, &styles, &title, nullptr, 0);
  }

  // Uses a new sink for each call, so that a transcript holds one copy only and two of them can be
  // compared as strings.
  std::string Copy(const CParaList& list, std::int32_t start, std::int32_t end, std::uint32_t flags) {
    ParaSink sink(flags, &title);
    list.CopyRange(start, end, sink);
    return sink.transcript;
  }

  int bold = 0;
};

TEST(ParaCopy, HtmlFramesOnlyParagraphsTheRangeEnds) {
  CopyFixture f;
  const auto list = f.List({TextParagraph({u"In the beginning"}), TextParagraph({u"God created"})});
  // The middle of one paragraph: text only, no div.
  const std::string middle = f.Copy(*list, 3, 6, CD_HTML_UNICODE);
  EXPECT_EQ(middle.find("<div"), std::string::npos) << middle;
  EXPECT_NE(middle.find("the"), std::string::npos) << middle;
  // From the middle of the first into the second: both framed.
  const std::string two = f.Copy(*list, 3, 20, CD_HTML_UNICODE);
  std::size_t divs = 0;
  for (std::size_t at = two.find("<div"); at != std::string::npos; at = two.find("<div", at + 1)) ++divs;
  EXPECT_EQ(divs, 2u) << two;
  EXPECT_NE(two.find("</div>"), std::string::npos) << two;
  // Reversed and empty ranges.
  EXPECT_EQ(f.Copy(*list, 20, 3, CD_HTML_UNICODE), two);
  EXPECT_EQ(f.Copy(*list, 5, 5, CD_HTML_UNICODE), "");
}

TEST(ParaCopy, RtfGroupsEachFormat) {
  CopyFixture f;
  vestamar::test::ParagraphSpec para = TextParagraph({u"ab"});
  para.runs.push_back(TextRunRecord(u"cd", 0, static_cast<std::uint16_t>(f.bold)));
  // The length was worked out for "ab" alone. The added run makes it 2 + 2 and one for the end,
  // which has to be set by hand.
  para.length = 5;
  const auto list = f.List({para});
  const std::string rtf = f.Copy(*list, 0, 5, CD_RTF);
  // Each search starts at the hit before it, so the positions prove the order: one group around
  // "ab", then a second around "cd". A missing piece carries on as npos through the later searches
  // and fails one of the comparisons.
  const std::size_t pard = rtf.find("\\pard\\plain ");
  const std::size_t first = rtf.find("B({)");
  const std::size_t ab = rtf.find("ab");
  const std::size_t close = rtf.find("B(})", ab);
  const std::size_t second = rtf.find("B({)", close);
  const std::size_t cd = rtf.find("cd", second);
  const std::size_t par = rtf.find("\\par \r\n");
  ASSERT_NE(pard, std::string::npos) << rtf;
  EXPECT_LT(pard, first) << rtf;
  EXPECT_LT(first, ab);
  EXPECT_LT(ab, close);
  ASSERT_NE(second, std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\b", second), std::string::npos) << rtf;
  EXPECT_LT(second, cd);
  EXPECT_LT(rtf.find("B(})", cd), par) << rtf;
}

TEST(ParaCopy, PlainTextPartAloneIsNotFramed) {
  CopyFixture f;
  const auto list = f.List({TextParagraph({u"abc"}), TextParagraph({u"def"})});
  // Each paragraph is 3 letters and an end, 8 positions together. Every end that is copied adds a
  // line break, and the single letter below reaches none.
  EXPECT_EQ(f.Copy(*list, 0, 8, CD_TEXT8), "B(abc)P(\r\n)B(def)P(\r\n)");
  EXPECT_EQ(f.Copy(*list, 1, 2, CD_TEXT8), "B(b)");
}

TEST(ParaCopy, LinkSpanClosesBeforeTheNextRunsSpans) {
  CopyFixture f;
  CTitle title;
  const auto para = f.ReadPara(TextParagraph({u"word", u"next"}));
  para->GetRun(0)->SetLink(">@8804");
  ParaSink sink(CD_HTML_UNICODE | CD_XREFS, &title);
  // Stops at 8, before the end mark, so that the transcript holds the two runs alone. The first
  // run has the link and the second has none.
  para->Copy(0, 8, sink);
  const std::string& out = sink.transcript;
  const std::size_t open = out.find("<span qelrt:xref=\"");
  ASSERT_NE(open, std::string::npos) << out;
  const std::size_t word = out.find("word", open);
  const std::size_t close = out.find("</span>", word);
  const std::size_t next = out.find("next");
  EXPECT_LT(word, close);
  EXPECT_LT(close, next) << out;
  // Searching on from the closing tag shows that the link is not opened again for the second run.
  EXPECT_EQ(out.find("qelrt:xref", close), std::string::npos) << out;
}

TEST(ParaCopy, FieldSpansOpenInOrderAndCloseReversed) {
  CopyFixture f;
  CTitle title;
  title.GetFieldBitAdd("one");
  title.GetFieldBitAdd("two");
  title.GetFieldBitAdd("three");
  const auto para = f.ReadPara(TextParagraph({u"x"}));
  // The names take bits in the order they were added, so 0x5, binary 101, sets "one" and "three"
  // and leaves out "two".
  para->GetRun(0)->SetFields(0x5);
  ParaSink sink(CD_HTML_UNICODE | CD_FIELDS, &title);
  para->Copy(0, 1, sink);
  const std::string& out = sink.transcript;
  const std::size_t one = out.find("<span qelrt:field=\"one\">");
  const std::size_t three = out.find("<span qelrt:field=\"three\">");
  ASSERT_NE(one, std::string::npos) << out;
  ASSERT_NE(three, std::string::npos) << out;
  EXPECT_LT(one, three);
  EXPECT_EQ(out.find("\"two\""), std::string::npos);
  // The run's format may add a span of its own inside the two.
  EXPECT_NE(out.find("T(x)T(</span></span>"), std::string::npos) << out;
}

// A field name from resource data cannot add markup to the copied HTML.
TEST(ParaCopy, FieldNameIsEscaped) {
  CopyFixture f;
  CTitle title;
  // The name holds a quote and both angle brackets: written as it is, it would end the attribute
  // and open an element of its own.
  title.GetFieldBitAdd("a\"><b");
  const auto para = f.ReadPara(TextParagraph({u"x"}));
  para->GetRun(0)->SetFields(0x1);
  ParaSink sink(CD_HTML_UNICODE | CD_FIELDS, &title);
  para->Copy(0, 1, sink);
  std::string html;
  // The sink's 16-bit units are narrowed one by one, which is enough for the ASCII markup expected
  // here.
  for (char16_t unit : sink.units) html.push_back(static_cast<char>(unit));
  EXPECT_NE(html.find("qelrt:field=\"a&quot;&gt;&lt;b\""), std::string::npos) << html;
  // The copied HTML uses the qelrt prefix without declaring it, so the wrapping root binds it to a
  // namespace. The lookup by that namespace below depends on the same string.
  const std::string doc = "<root xmlns:qelrt=\"urn:q\">" + html + "</root>";
  xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr, XML_PARSE_NONET);
  ASSERT_NE(parsed, nullptr) << doc;
  // Only span elements, and the one field attribute holds the name whole.
  int fields = 0;
  // Follows the first child downwards from the root, so each nested span is checked, and stops at
  // the span that holds the text.
  for (xmlNodePtr n = xmlDocGetRootElement(parsed)->children; n != nullptr; n = n->children) {
    ASSERT_EQ(n->type, XML_ELEMENT_NODE) << doc;
    EXPECT_STREQ(reinterpret_cast<const char*>(n->name), "span") << doc;
    // Returns a new string or null when the attribute is missing; the caller has to release it
    // with xmlFree.
    xmlChar* field = xmlGetNsProp(n, BAD_CAST "field", BAD_CAST "urn:q");
    if (field != nullptr) {
      ++fields;
      EXPECT_STREQ(reinterpret_cast<const char*>(field), "a\"><b");
      xmlFree(field);
    }
    if (n->children != nullptr && n->children->type == XML_TEXT_NODE) break;
  }
  EXPECT_EQ(fields, 1) << doc;
  xmlFreeDoc(parsed);
}

TEST(ParaCopy, CollectFootnoteLink) {
  CopyFixture f;
  // The title's links (morphology codes) begin with its marker character 0.
  f.title.markers = "~";
  // One link with the flags it is given. The titled switch decides whether the sink knows a title,
  // since only a title's marker characters can turn a link away.
  struct Case {
    const char* link;
    std::uint16_t flags;
    const char* want;  // null: nothing collected
    bool titled = false;
  };
  // The leading "=" and the letter after it are dropped, so "=tnote12" gives "note12". A target
  // that is then empty or starts with another "=" is refused, as are links starting with ":", ">"
  // or "!" and runs without a footnote flag. "~" counts only at the start, and only with a title.
  const Case cases[] = {
      {"=tnote12", CRun::kFootnoteLink, "note12"},
      {"=inote3", CRun::kFootnoteLinkAlt, "note3"},
      {"plain", CRun::kFootnoteLink, "plain"},
      {":jump", CRun::kFootnoteLink, nullptr},
      {">@12", CRun::kFootnoteLink, nullptr},
      {"!x", CRun::kFootnoteLink, nullptr},
      {"=t=x", CRun::kFootnoteLink, nullptr},
      {"=t", CRun::kFootnoteLink, nullptr},
      {"=tnote", 0, nullptr},
      {"~lemma", CRun::kFootnoteLink, nullptr, true},
      {"~lemma", CRun::kFootnoteLink, "~lemma"},
      {"plain~", CRun::kFootnoteLink, "plain~", true},
  };
  for (const Case& c : cases) {
    const auto para = f.ReadPara(TextParagraph({u"x"}));
    CRun& run = *para->GetRun(0);
    run.SetLink(c.link);
    // Adds the footnote flag to those the record gave the run, instead of replacing them.
    run.SetFlags(static_cast<std::uint16_t>(run.GetFlags() | c.flags));
    ParaSink sink(CD_HTML, c.titled ? &f.title : nullptr);
    std::vector<std::string> list;
    EXPECT_EQ(para_copy::CollectFootnoteLink(sink, run, list), c.want != nullptr) << c.link;
    if (c.want != nullptr) {
      EXPECT_EQ(list, std::vector<std::string>{c.want}) << c.link;
    }
  }
}

TEST(ParaCopy, FootnoteRunInTextModeAndNot) {
  CopyFixture f;
  const auto para = f.ReadPara(TextParagraph({u"a", u"n"}));
  CRun& run = *para->GetRun(1);
  // The target is "fn1", what remains after "=t". It names both the reference and the footnote, so
  // the transcripts can be matched by it.
  run.SetLink("=tfn1");
  run.SetFlags(static_cast<std::uint16_t>(run.GetFlags() | CRun::kFootnoteLink));
  {
    // HTML without 0x800: the run's text goes into the footnote.
    ParaSink sink(CD_HTML_UNICODE | CD_FOOTNOTES);
    para->Copy(0, 2, sink);
    EXPECT_NE(sink.transcript.find("N(fn1)"), std::string::npos) << sink.transcript;
    EXPECT_LT(sink.transcript.find("N(fn1)"), sink.transcript.find("T(n)"));
    EXPECT_NE(sink.transcript.find("T(n)n()F(fn1)"), std::string::npos) << sink.transcript;
  }
  {
    // With 0x800 the text stays in place and the footnote follows.
    ParaSink sink(CD_HTML_UNICODE | CD_FOOTNOTES | CD_FOOTNOTE_MARKERS);
    para->Copy(0, 2, sink);
    EXPECT_EQ(sink.transcript.find("N("), std::string::npos) << sink.transcript;
    EXPECT_NE(sink.transcript.find("F(fn1)"), std::string::npos) << sink.transcript;
  }
  {
    // A footnote the sink did not begin is not written either.
    ParaSink sink(CD_HTML_UNICODE | CD_FOOTNOTES);
    // With the reference refused, neither its end nor the footnote may follow, or the sink would
    // get a close without an open.
    sink.beginAnswer = false;
    para->Copy(0, 2, sink);
    EXPECT_EQ(sink.transcript.find("F("), std::string::npos) << sink.transcript;
    EXPECT_EQ(sink.transcript.find("n()"), std::string::npos) << sink.transcript;
  }
  {
    // Without 0x400 no footnote at all.
    ParaSink sink(CD_HTML_UNICODE);
    para->Copy(0, 2, sink);
    EXPECT_EQ(sink.transcript.find("F("), std::string::npos) << sink.transcript;
  }
}

TEST(EscapeXmlAttribute, FiveCharactersAndNothingElse) {
  // The last character lies above U+FFFF and takes two UTF-16 units. Both must come through
  // unchanged, while the apostrophe becomes a numeric reference.
  const unicode::ustring in(u"a\"b'c<d>e&f\U000E0001");
  const unicode::ustring out = EscapeXmlAttribute(in);
  EXPECT_EQ(std::u16string(out.c_str(), out.size()), u"a&quot;b&#39;c&lt;d&gt;e&amp;f\U000E0001");
}

}  // namespace

namespace {

// A run of one position that writes its name.
class NamedRun : public CRun {
 public:
  // The fixed width of 40 means the run needs no measuring. Its name goes out as bytes, so it
  // shows as B(w) and cannot be confused with the T(a) of the text run.
  explicit NamedRun(std::string name) : name_(std::move(name)) { m_nWidth = 40; }
  std::int32_t GetLength() const override { return 1; }
  void Copy(ICopySink& sink, std::int32_t, std::int32_t) override { sink.WriteBytes(name_.c_str()); }

 private:
  std::string name_;
};

// A paragraph of one text run followed by a stack of two lines, "w" above "t". The stack is given
// a pointer to the fixture's title, so a test declares the fixture first, which makes it outlive
// the paragraph.
struct InterlinearParagraph {
  explicit InterlinearParagraph(CopyFixture& f) {
    CInterlinearData& data = *f.title.GetInterlinearData(true);
    for (int i = 0; i < 2; ++i) data.AddLine().language = 1033;
    para = f.ReadPara(TextParagraph({u"a"}));
    auto stack = std::make_unique<CInterlinearRun>(&f.title, CInterlinearRun::kSegmentType);
    stack->AddRun(0, 0, std::make_unique<NamedRun>("w"));
    stack->AddRun(1, 0, std::make_unique<NamedRun>("t"));
    // Run 0 is the text, and the stack goes in behind it: the text keeps index 0 and comes first
    // in the output.
    para->AddRun(0, std::move(stack), true);
    // The paragraph was read before the stack was added, so the flag is set by hand.
    para->m_bHasInterlinear = 1;
  }
  std::string Copy(CopyFixture& f, std::uint32_t flags, platform::View* view = nullptr) {
    ParaSink sink(flags, &f.title);
    sink.view = view;
    para->Copy(0, para->m_nLength, sink);
    return sink.transcript;
  }
  std::unique_ptr<CPara> para;
};

TEST(ParaCopy, InterlinearParagraphAsTableOfCells) {
  CopyFixture f;
  InterlinearParagraph p(f);
  const std::string table = p.Copy(f, CD_HTML_UNICODE | CD_INTERLINEAR_TABLE);
  // The text run gets a cell of its own; the stack writes its lines as one.
  const std::size_t begin = table.find("X()");
  // Searches are chained as in the RTF test. If any piece is missing or out of order, every later
  // one is npos, so the check on the end of the table covers the whole sequence.
  const std::size_t textCell = table.find("C(", begin);
  const std::size_t text = table.find("T(a)", textCell);
  const std::size_t stackCell = table.find("C(", text);
  const std::size_t w = table.find("B(w)", stackCell);
  const std::size_t t = table.find("B(t)", w);
  const std::size_t end = table.find("x()", t);
  ASSERT_NE(begin, std::string::npos) << table;
  EXPECT_NE(end, std::string::npos) << table;
  EXPECT_LT(text, stackCell) << table;
  EXPECT_NE(t, std::string::npos) << table;
  EXPECT_EQ(table.find("<div"), std::string::npos) << table;
  // One shown line only: no table.
  f.title.interlinear->SetOrderEntry(1, 1001);
  EXPECT_EQ(p.Copy(f, CD_HTML_UNICODE | CD_INTERLINEAR_TABLE).find("X("), std::string::npos);
}

TEST(ParaCopy, InterlinearParagraphAsLineZerosRuns) {
  CopyFixture f;
  InterlinearParagraph p(f);
  const std::string out = p.Copy(f, CD_UNICODE | CD_INTERLINEAR_LINE0);
  EXPECT_NE(out.find("B(w)"), std::string::npos) << out;
  EXPECT_EQ(out.find("B(t)"), std::string::npos) << out;
  EXPECT_EQ(out.find("X("), std::string::npos) << out;
}

// Runs never laid out have no width; a table cell takes it from the sink's
// view, or from the screen when the sink has none.
TEST(ParaCopy, InterlinearTableMeasuresRunsNeverLaidOut) {
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView wide{platform::ViewRect{0, 0, 100, 100}, platform::RecordingMetrics{30}};
  VWndView::Install(wide);
  struct Case {
    const char* name;
    std::uint32_t flags;
    platform::View* view;
  };
  const Case cases[] = {
      {"no table", CD_HTML_UNICODE, nullptr},
      {"the screen", CD_HTML_UNICODE | CD_INTERLINEAR_TABLE, nullptr},
      {"the sink's view", CD_HTML_UNICODE | CD_INTERLINEAR_TABLE, &wide},
  };
  std::vector<std::int32_t> widths;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, because measuring leaves the width in the run and would carry over
    // into the next case.
    CopyFixture f;
    InterlinearParagraph p(f);
    const CRun& text = *p.para->GetRun(0);
    ASSERT_EQ(text.GetTotalWidth(), 0);
    const std::string out = p.Copy(f, c.flags, c.view);
    widths.push_back(text.GetTotalWidth());
    // The cell's width in the transcript must be the one the copy has just stored in the run.
    if ((c.flags & CD_INTERLINEAR_TABLE) != 0) {
      EXPECT_NE(out.find("C(" + std::to_string(widths.back()) + ")"), std::string::npos) << out;
    }
  }
  // Without a table nothing is measured. The recording metrics of the wide view are larger than
  // the screen's, so a greater width shows that the sink's view was used.
  EXPECT_EQ(widths[0], 0);
  EXPECT_GT(widths[1], 0);
  EXPECT_GT(widths[2], widths[1]);
}

}  // namespace
