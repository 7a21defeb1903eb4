/*
 * Checks how a run keeps its link text, its list of link spans and its link numbers. The first
 * test writes tab run records with different headers, reads each back through a stream and
 * compares what the run then holds. The others build runs in memory and cover setting, appending,
 * copying and comparing links. Spans are flattened into tuples of text, start and count so that a
 * whole list is compared in one expectation; -1 for both numbers marks a span over the whole run.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "layout/runs/run.h"
#include "layout/runs/run_stream.h"
#include "layout/runs/tab_run.h"
#include "support/run_record_writer.h"

namespace run_links_test {

using layout_testing::RunStream;
using vestamar::test::ByteWriter;
using vestamar::test::LinkBlockSpec;
using vestamar::test::RunHeaderSpec;

using Spans = std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>;

Spans SpansOf(const CRun& run) {
  Spans spans;
  for (const CRun::LinkSpan& span : run.GetLinkSpans()) spans.emplace_back(span.text, span.start, span.count);
  return spans;
}

// The returned run may be null, so the caller has to check it. The position check is an EXPECT
// because a fatal assertion cannot be used in a function that returns a value.
std::unique_ptr<CRun> TabWith(const RunHeaderSpec& header) {
  ByteWriter w;
  vestamar::test::writeTabRun(w, 33, header);
  w.u16(0x7777);  // the next record
  RunStream stream(w.take());
  std::unique_ptr<CRun> run = stream.next();
  // Just the two bytes of the next record may be left. A reader that takes too much or too little
  // of the header fails here, even if the run itself looks right.
  EXPECT_EQ(stream.file.position() + 2, stream.file.length());
  return run;
}

TEST(RunLinks, HeaderLinkForms) {
  struct Case {
    const char* name;
    RunHeaderSpec header;
    const char* link;  // null: none
    Spans spans;
    std::vector<std::uint32_t> ids;
    std::uint16_t flags;
  };
  // The block that the other specs are copied from; each copy changes what its case is about and
  // keeps the rest.
  LinkBlockSpec full;
  full.links = {"bible.1.1.1", "strongs.g25"};
  full.numbers = {7, 8, 9};
  LinkBlockSpec noParts = full;
  noParts.parts = 0;
  LinkBlockSpec noVersion = full;
  noVersion.version = 0;
  LinkBlockSpec noNumbers = full;
  noNumbers.numbers = {};
  LinkBlockSpec numbersOnly = full;
  // The numbers are read without the links when `parts` is 0x0002; 0x0001 below does the reverse,
  // so that case expects no ids although its spec still carries 7, 8 and 9.
  numbersOnly.parts = 0x0002;
  LinkBlockSpec emptyLink = full;
  emptyLink.links = {"", "x"};
  emptyLink.parts = 0x0001;
  const Spans whole = {{"bible.1.1.1", -1, -1}, {"strongs.g25", -1, -1}};
  // Links from a block go into the span list and leave `GetLink` null, and they set flag 0x0001
  // even where the header wrote 0. Numbers alone do not set it. The text with a NUL is built with
  // its length of 5, since a plain literal would already stop at "ab".
  const Case cases[] = {
      {"no link", {0x0004, "", {}, {}}, nullptr, {}, {}, 0x0004},
      {"a link text", {0x0001, "jump here", {}, {}}, "jump here", {}, {}, 0x0001},
      {"a NUL ends the text", {0, std::string("ab\0cd", 5), {}, {}}, "ab", {}, {}, 0},
      {"block: two links, three numbers", {0, "", full, {}}, nullptr, whole, {7, 8, 9}, 0x0001},
      {"block ends at parts 0", {0x0100, "", noParts, {}}, nullptr, {}, {}, 0x0100},
      {"block ends at version 0", {0, "", noVersion, {}}, nullptr, {}, {}, 0},
      {"block ends at number count 0", {0, "", noNumbers, {}}, nullptr, whole, {}, 0x0001},
      {"numbers alone", {0, "", numbersOnly, {}}, nullptr, {}, {7, 8, 9}, 0},
      {"an empty link is skipped", {0, "", emptyLink, {}}, nullptr, {{"x", -1, -1}}, {}, 0x0001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CRun> run = TabWith(c.header);
    ASSERT_NE(run, nullptr);
    if (c.link == nullptr) {
      EXPECT_EQ(run->GetLink(), nullptr);
    } else {
      EXPECT_STREQ(run->GetLink(), c.link);
    }
    EXPECT_EQ(SpansOf(*run), c.spans);
    EXPECT_EQ(run->GetLinkIds(), c.ids);
    EXPECT_EQ(run->GetFlags(), c.flags);
    EXPECT_EQ(run->GetState(), 0);
    EXPECT_EQ(run->GetFields(), 0u);
  }
}

TEST(RunLinks, SetLinkAndAddLinkSpan) {
  CRun run;
  run.SetLink("first");
  EXPECT_STREQ(run.GetLink(), "first");
  EXPECT_TRUE(run.HasLink());
  // The length cuts the text, so "abcdef" with 3 keeps "abc".
  run.SetLink("abcdef", 3);
  EXPECT_STREQ(run.GetLink(), "abc");
  // An empty text removes the link just as null does: `GetLink` gives null, not an empty string.
  run.SetLink("");
  EXPECT_EQ(run.GetLink(), nullptr);
  EXPECT_FALSE(run.HasLink());
  run.SetLink(nullptr);
  EXPECT_FALSE(run.HasLink());

  // A single link becomes the first entry: whole-run for a whole-run span...
  CRun whole;
  whole.SetLink("single");
  // Empty and null spans are dropped before they touch the list, so the single link is not moved
  // into it either.
  whole.AddLinkSpan("", 0, 1);
  whole.AddLinkSpan(nullptr, 0, 1);
  EXPECT_TRUE(whole.GetLinkSpans().empty());
  whole.AddLinkSpan("span", -1, -1);
  EXPECT_EQ(SpansOf(whole), (Spans{{"single", -1, -1}, {"span", -1, -1}}));
  // ...and up to the new start otherwise.
  CRun part;
  part.SetLink("single");
  // The list is empty here, so "single" is put in first and covers positions 0 to 3, up to the new
  // start of 4. The next call finds a list and adds just its own span.
  part.AddLinkSpan("span", 4, 2);
  part.AddLinkSpan("more", 6, 1);
  EXPECT_EQ(SpansOf(part), (Spans{{"single", 0, 4}, {"span", 4, 2}, {"more", 6, 1}}));
  EXPECT_STREQ(part.GetLink(), "single");
  CRun bare;
  bare.AddLinkSpan("only", 1, 1);
  EXPECT_TRUE(bare.HasLink());
  EXPECT_EQ(SpansOf(bare), (Spans{{"only", 1, 1}}));
}

TEST(RunLinks, AppendLinks) {
  // The absorbed run: a single link, one list entry and three positions.
  CTabRun other;
  // The line break adds a position to the tab's own, and the total of 2 is the count that the
  // appended spans carry below.
  other.SetFlags(CRun::kLineBreak);
  other.AddLinkSpan("listed", 0, 1);
  // Set after the list entry on purpose: with the order reversed, "theirs" would also become the
  // first entry of the list.
  other.SetLink("theirs");
  ASSERT_EQ(other.GetPositionCount(), 2);

  CRun withOffset;
  withOffset.AddLinkSpan("mine", -1, -1);
  // With an offset of 5 the whole-run span "mine" is cut to the first 5 positions. The absorbed
  // single link comes before the absorbed list, and both get start 5 and count 2, whatever start
  // and count they had.
  EXPECT_TRUE(withOffset.AppendLinks(other, 5));
  EXPECT_EQ(SpansOf(withOffset), (Spans{{"mine", 0, 5}, {"theirs", 5, 2}, {"listed", 5, 2}}));

  CRun withoutOffset;
  withoutOffset.SetLink("mine");
  // Without an offset "mine" stays a whole-run span. The absorbed single link still gets the count
  // 2, but the listed one becomes -1, -1.
  EXPECT_TRUE(withoutOffset.AppendLinks(other, -1));
  EXPECT_EQ(SpansOf(withoutOffset),
            (Spans{{"mine", -1, -1}, {"theirs", -1, 2}, {"listed", -1, -1}}));

  CRun nothing;
  CRun target;
  EXPECT_FALSE(target.AppendLinks(nothing, 3));
  // Link numbers alone are not enough for `AppendLinks`: it returns false and leaves the target's
  // list empty.
  nothing.SetLinkIds({4});
  EXPECT_FALSE(target.AppendLinks(nothing, 3));
  EXPECT_TRUE(target.GetLinkSpans().empty());
}

TEST(RunLinks, CopyLinks) {
  CRun source;
  source.SetLink("single");
  source.AddLinkSpan("part", 2, 3);
  source.SetLinkIds({1, 2});
  CRun copy;
  copy.AddLinkSpan("old", 0, 1);
  // Copying replaces the old list rather than adding to it, and the positions are not taken over:
  // "part" was 2, 3 and arrives as -1, -1.
  copy.CopyLinks(source);
  EXPECT_STREQ(copy.GetLink(), "single");
  EXPECT_EQ(SpansOf(copy), (Spans{{"single", -1, -1}, {"part", -1, -1}}));
  EXPECT_EQ(copy.GetLinkIds(), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_TRUE(copy.HasLink());

  CRun numbers;
  numbers.SetLinkIds({9});
  CRun fromNumbers;
  fromNumbers.CopyLinks(numbers);
  // A run with nothing but link numbers counts as linked after the copy.
  EXPECT_TRUE(fromNumbers.HasLink());

  CRun empty;
  // Copying from a run without links clears the text, the spans and the numbers.
  copy.CopyLinks(empty);
  EXPECT_EQ(copy.GetLink(), nullptr);
  EXPECT_TRUE(copy.GetLinkSpans().empty());
  EXPECT_TRUE(copy.GetLinkIds().empty());
  EXPECT_FALSE(copy.HasLink());
}

TEST(RunLinks, CompareLinks) {
  const auto run = [](const char* link, std::vector<const char*> spans) {
    auto made = std::make_unique<CRun>();
    if (link != nullptr) made->SetLink(link);
    for (const char* span : spans) made->AddLinkSpan(span, -1, -1);
    return made;
  };
  struct Case {
    const char* name;
    std::unique_ptr<CRun> a;
    std::unique_ptr<CRun> b;
    int order;
  };
  // The span lists decide first: a run with a list comes after one without, so list "a" is greater
  // than link "z". Of two lists the shorter comes first whatever its text, and equal lengths are
  // compared entry by entry. Single links matter when neither run has a list.
  Case cases[] = {
      {"neither has links", run(nullptr, {}), run(nullptr, {}), 0},
      {"a single link against none", run("x", {}), run(nullptr, {}), 1},
      {"none against a single link", run(nullptr, {}), run("x", {}), -1},
      {"single links by bytes", run("abc", {}), run("abd", {}), -1},
      {"equal single links", run("abc", {}), run("abc", {}), 0},
      {"a list after none", run(nullptr, {"a"}), run("z", {}), 1},
      {"none before a list", run("z", {}), run(nullptr, {"a"}), -1},
      {"shorter list first", run(nullptr, {"z"}), run(nullptr, {"a", "b"}), -1},
      {"lists entry by entry", run(nullptr, {"a", "c"}), run(nullptr, {"a", "b"}), 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a->CompareLinks(c.b.get()), c.order);
  }
  // A null run gives -2, which keeps it apart from the -1 of an ordinary smaller result.
  EXPECT_EQ(run("x", {})->CompareLinks(nullptr), -2);
}

}  // namespace run_links_test
