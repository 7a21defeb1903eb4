// Interlinear lines read from resource metadata, the option string, and the
// display options as mode switches of the engine window.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/xml/xml_dom.h"
#include "layout/interlinear/interlinear_data.h"
#include "reswindow/interlinear_options.h"

namespace reswindow::interlinear {
namespace {

using Titles = std::vector<std::string>;

// Text that does not parse still comes back as a document the loaders can be called on, which the
// version cases rely on.
XmlDom::XmlDocument Parse(const std::string& xml) {
  return XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
}

// The attributes are pasted straight after the element name, so a non-empty string must begin with
// a space, as " version='2'" does.
std::string Gpj(const std::string& attributes, const std::string& children) {
  return "<qel-resource><gpj><Interlinear" + attributes + ">" + children + "</Interlinear></gpj></qel-resource>";
}

// A version-3 document: the display control's lines, then the gpj show entries.
std::string VersionThree(const std::string& lines, const std::string& shows, const std::string& version = "3") {
  // The lines and the show entries sit in separate branches, metadata and gpj, and are tied
  // together only by name, so a test can give one without the other.
  return "<qel-resource><metadata><controls><control name='display'><options><option name='interlinear'>" + lines +
         "</option></options></control></controls></metadata><gpj><Interlinear version='" + version + "'>" + shows +
         "</Interlinear></gpj></qel-resource>";
}

// A title's interlinear data with `count` lines in their own order.
struct Lines {
  explicit Lines(int count) {
    for (int i = 0; i < count; ++i) data.AddLine();
  }
  // An entry packs index and visibility into one number: a visible line is its index, a hidden one
  // its index plus 1000. Applying "+1-0" to two lines therefore reads back as {1, 1000}.
  std::vector<std::int32_t> order() const {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < data.GetOrderCount(); ++i) out.push_back(data.GetOrderEntry(i));
    return out;
  }
  CInterlinearData data;
};

TEST(InterlinearVersion, ReadFromTheInterlinearNode) {
  // A missing node and a missing attribute differ: without an Interlinear node the version is 3,
  // with the node but no version in it 1. A higher number such as 4 is read as 3.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 3},                                             // empty document
      {"<qel-resource", 3},                                // does not parse
      {"<qel-resource><gpj/></qel-resource>", 3},          // no Interlinear node
      {Gpj("", ""), 1},                                    // no version attribute
      {Gpj(" version=''", ""), 1},
      {Gpj(" version='2'", ""), 2},
      {Gpj(" version='3'", ""), 3},
      {Gpj(" version='4'", ""), 3},
  };
  for (const auto& [xml, version] : cases) EXPECT_EQ(VersionNumber(Parse(xml)), version) << xml;
}

TEST(InterlinearVersionOne, LinesAndDefaultOrder) {
  // In a Line entry the third comma-separated field is the title, and a 1 in the fourth makes the
  // line visible; PrimaryLabel's whole text is a visible title. Line3 has no text and yields no
  // line, so Greek takes index 2. "a,b" has no third field and keeps index 3 with an empty title.
  const XmlDom::XmlDocument doc = Parse(Gpj("",
                                            "<e key='Line1'>a,b,Gloss,1</e>"
                                            "<e>no key</e>"
                                            "<e key=''>empty key</e>"
                                            "<e key='Other'>skipped</e>"
                                            "<e key='Line2'>a,b,Lemma,0</e>"
                                            "<e key='Line3'/>"
                                            "<e key='PrimaryLabel'>Greek</e>"
                                            "<e key='Line4'>a,b</e>"
                                            "<e key='Line5'>a,b,Morph</e>"));
  EXPECT_EQ(LoadVersionOneData(doc), (Titles{"Gloss", "Lemma", "Greek", "", "Morph"}));
  // Skipped children use up no index; short texts are hidden lines.
  EXPECT_EQ(LoadVersionOneOptionString(doc), "+0-1+2-3-4");
  EXPECT_EQ(LoadData(doc), LoadVersionOneData(doc));
  EXPECT_EQ(LoadOptionString(doc), "+0-1+2-3-4");
  const std::optional<std::string> value = DefaultPreferenceValue(doc);
  // The titles are joined by "|", then come "||" and the option string. The empty fourth title
  // makes "Greek||Morph" look like the separator, so the value has to be split at its last "||".
  EXPECT_EQ(value, "Gloss|Lemma|Greek||Morph||+0-1+2-3-4");
  // The empty title puts "||" into the names; the order still reads back.
  Lines lines(5);
  // Ends the test before *value, because dereferencing an empty optional is undefined.
  ASSERT_TRUE(value);
  EXPECT_TRUE(ApplyPreferenceValue(lines.data, *value));
  EXPECT_EQ(lines.order(), (std::vector<std::int32_t>{0, 1001, 2, 1003, 1004}));
}

TEST(InterlinearVersionThree, NamesTitlesAndVisibility) {
  // A show entry matches when it contains the converted name: gr-lemma becomes el-lemma, which is
  // found inside x-el-lemma-y. The last line has neither title nor show entry, so it keeps index 3
  // with an empty title and is hidden.
  const XmlDom::XmlDocument doc = Parse(VersionThree(
      "<line name='gr-lemma'><title>Lemma</title></line>"
      "<line name='gr-morph'><title>Morphology</title></line>"
      "<line name='en-gloss'><title>Gloss</title></line>"
      "<line name='untitled'/>",
      "<s name='x-el-lemma-y' show='yes'/><s name='el-morph' show='no'/><s name='gr-morph' show='yes'/>"
      "<s name='en-gloss' show='no'/><s name='en-gloss' show='yes'/>"));
  const std::optional<std::vector<VersionThreeLine>> lines = VersionThreeData(doc);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 4u);
  EXPECT_EQ((*lines)[0].name, "el-lemma");
  EXPECT_EQ((*lines)[0].title, "Lemma");
  EXPECT_EQ((*lines)[1].name, "el-morph");
  EXPECT_EQ((*lines)[3].title, "");
  EXPECT_EQ(LoadVersionThreeData(doc), (Titles{"Lemma", "Morphology", "Gloss", ""}));
  // el-lemma: contained and "yes"; el-morph: only a "no" entry matches the
  // converted name (gr-morph does not contain it); en-gloss: a later "yes".
  EXPECT_EQ(LoadVersionThreeOptionString(doc), "+0-1+2-3");
  EXPECT_EQ(LoadOptionString(doc), "+0-1+2-3");
}

TEST(InterlinearVersionThree, VersionTwoAndMissingNodes) {
  // The elements are called l and t here and are read all the same, so the loaders do not depend
  // on the names line and title. Version 2 shares the version-three layout.
  const XmlDom::XmlDocument two = Parse(VersionThree("<l name='a'><t>A</t></l><l name='b'><t>A</t></l>", "", "2"));
  EXPECT_EQ(LoadData(two), (Titles{"A", "A"}));
  // A repeated title takes the index of its first line; no show entries: hidden.
  EXPECT_EQ(LoadOptionString(two), "-0-0");

  const XmlDom::XmlDocument none = Parse("<qel-resource/>");
  // With the nodes missing, the data loaders return no value, while the option string loaders
  // return an empty string.
  EXPECT_FALSE(LoadVersionThreeData(none));
  EXPECT_FALSE(VersionThreeData(none));
  EXPECT_EQ(LoadVersionThreeOptionString(none), "");
  EXPECT_FALSE(LoadVersionOneData(none));
  EXPECT_EQ(LoadVersionOneOptionString(none), "");
  EXPECT_FALSE(DefaultPreferenceValue(none));
  EXPECT_FALSE(LoadData(XmlDom::XmlDocument()));
}

TEST(InterlinearNames, GreekPrefixBecomesEl) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"gr-lemma", "el-lemma"}, {"gr", "el"}, {"grc", "elc"}, {"agr", "agr"}, {"g", "g"}, {"", ""}};
  // Only a leading "gr" is replaced, with no word boundary needed: grc becomes elc, but agr stays.
  for (const auto& [name, converted] : cases) EXPECT_EQ(ConvertToRegularNames(name), converted) << name;
}

TEST(InterlinearOptionString, ParsesDecimalAndLegacyEntries) {
  using E = std::vector<OrderEntry>;
  // No entries and no result are different answers: empty text parses to an empty list, malformed
  // text to nullopt. Digits run up to the next sign, so "+11" is index 11 and not two entries. A
  // lone letter counts in base 36 in either case, a being 10 and Z 35.
  const std::vector<std::pair<std::string, std::optional<E>>> cases = {
      {"", E{}},
      {"+0-1+3", E{{true, 0}, {false, 1}, {true, 3}}},
      {"+11-0+1", E{{true, 11}, {false, 0}, {true, 1}}},
      {"+a-Z", E{{true, 10}, {false, 35}}},  // older values: one base-36 character
      {"+1-", std::nullopt},                 // a sign without an index
      {"+", std::nullopt},
      {"1+0", std::nullopt},                 // no sign first
      {"+1a", std::nullopt},                 // neither decimal nor one character
      {"+#", std::nullopt},
  };
  for (const auto& [text, entries] : cases) EXPECT_EQ(ParseOptionString(text), entries) << text;
  EXPECT_EQ(FormatOptionString({{true, 12}, {false, 0}}), "+12-0");
}

TEST(InterlinearOptionString, AppliedOnlyWhenItFitsTheLines) {
  using Order = std::vector<std::int32_t>;
  // A value is applied whole or not at all, so each rejected case must leave {0, 1}. There must be
  // one entry for each line, with its index inside the lines. "A||B||+1+0" works because only the
  // text after the last "||" is parsed.
  const std::vector<std::tuple<std::string, Order, bool>> cases = {
      {"Text|Lemma||+1-0", {1, 1000}, true},
      {"Text|Lemma||+1", {0, 1}, false},       // one entry for two lines
      {"Text|Lemma||+1-0+0", {0, 1}, false},   // three entries
      {"Text|Lemma||+2-0", {0, 1}, false},     // index past the lines
      {"Text|Lemma+1-0", {0, 1}, false},       // no separator
      {"Text|Lemma||+1-", {0, 1}, false},      // odd ending
      {"A||B||+1+0", {1, 0}, true},            // an empty title in the names part
      {"||-0-1", {1000, 1001}, true},
  };
  for (const auto& [value, order, applied] : cases) {
    // Each case gets fresh lines; otherwise an order applied by one case would still be there when
    // a rejected one expects {0, 1}.
    Lines lines(2);
    EXPECT_EQ(ApplyPreferenceValue(lines.data, value), applied) << value;
    EXPECT_EQ(lines.order(), order) << value;
  }
}

TEST(InterlinearOptionString, TwelveLinesTakeTwoDigitIndexes) {
  Lines lines(12);
  ASSERT_TRUE(ApplyPreferenceValue(lines.data, "names||+11-0+1+2+3+4+5+6+7+8+9-10"));
  EXPECT_EQ(lines.order(), (std::vector<std::int32_t>{11, 1000, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1010}));
}

// The engine window's modes as the options switch them.
class FakeModes : public DisplayModeTarget {
 public:
  std::uint32_t displayModes() const override { return modes; }
  void switchDisplayMode(std::uint32_t mode, bool on) override {
    // Recorded even when the bits already have that state, so a repeated switch such as 4096 on
    // from 4096 is visible to the test.
    switches.emplace_back(mode, on);
    modes = on ? (modes | mode) : (modes & ~mode);
  }
  CInterlinearData* interlinearData() const override { return data; }
  void refresh() override { ++refreshes; }

  std::uint32_t modes = 0;
  // Not owned: the test keeps the lines alive. While it is null, the interlinear option has
  // nothing to reorder.
  CInterlinearData* data = nullptr;
  std::vector<std::pair<std::uint32_t, bool>> switches;
  int refreshes = 0;
};

TEST(InterlinearDisplayOptions, ModeSwitchesAndRefreshes) {
  using Switches = std::vector<std::pair<std::uint32_t, bool>>;
  struct Case {
    std::string key;
    std::string value;
    std::uint32_t modes;
    Switches switches;
    int refreshes;
  };
  // The inline-strongs values choose between modes 4096 and 16384, and the other mode goes off
  // before the chosen one comes on, so the order of switches matters; it refreshes only after a
  // switch. bible-text-only already counts as on when just 16 or 1 of 273 (256 + 16 + 1) is set,
  // and it refreshes even when nothing is switched.
  const std::vector<Case> cases = {
      {"inline-strongs", "1", 0, {{4096, true}}, 1},
      {"inline-strongs", "1", 4096, {{4096, true}}, 1},  // switched on again
      {"inline-strongs", "1", 16384, {{16384, false}, {4096, true}}, 1},
      {"inline-strongs", "interlinear", 4096, {{4096, false}, {16384, true}}, 1},
      {"inline-strongs", "0", 4096 | 16384, {{4096, false}}, 1},
      {"inline-strongs", "no", 16384, {{16384, false}}, 1},
      {"inline-strongs", "0", 0, {}, 0},  // nothing on: no refresh
      {"com.kardo.vestamar.res.prefs.inline-strongs", "1", 0, {{4096, true}}, 1},
      {"bible-text-only", "1", 0, {{273, true}}, 1},
      {"bible-text-only", "1", 16, {}, 1},  // already on: refresh only
      {"bible-text-only", "1", 1, {}, 1},
      {"bible-text-only", "0", 0x111, {{273, false}}, 1},
      {"bible-text-only", "no", 0, {}, 1},
      {"font-size", "1", 0, {}, 0},
  };
  for (const Case& c : cases) {
    FakeModes target;
    // Set directly and not through switchDisplayMode, so the starting state leaves no entry in
    // switches.
    target.modes = c.modes;
    SetOption(target, c.key, c.value);
    EXPECT_EQ(target.switches, c.switches) << c.key << "=" << c.value << " from " << c.modes;
    EXPECT_EQ(target.refreshes, c.refreshes) << c.key << "=" << c.value << " from " << c.modes;
  }
}

TEST(InterlinearDisplayOptions, InterlinearOrderNeedsDataAndSeparator) {
  Lines lines(2);
  FakeModes target;
  SetOption(target, "interlinear", "A|B||+1-0");  // no interlinear data
  EXPECT_EQ(target.refreshes, 0);

  target.data = &lines.data;
  // Without a separator the option is dropped before any refresh. With one, the refresh follows
  // even if the order is rejected, as index 5 is for two lines.
  SetOption(target, "interlinear", "+1-0");  // no separator
  EXPECT_EQ(target.refreshes, 0);
  EXPECT_EQ(lines.order(), (std::vector<std::int32_t>{0, 1}));

  SetOption(target, "interlinear", "A|B||+5-0");  // does not fit: refreshed, unchanged
  EXPECT_EQ(target.refreshes, 1);
  EXPECT_EQ(lines.order(), (std::vector<std::int32_t>{0, 1}));

  SetOption(target, "com.kardo.vestamar.res.prefs.interlinear", "A|B||+1-0");
  EXPECT_EQ(target.refreshes, 2);
  EXPECT_EQ(lines.order(), (std::vector<std::int32_t>{1, 1000}));
  // The order lives in the line data, so changing it touches no mode bits.
  EXPECT_TRUE(target.switches.empty());
}

}  // namespace
}  // namespace reswindow::interlinear
