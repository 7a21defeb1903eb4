// Writes starting inputs into <folder>/home_page for fuzz_home_page: the
// home page tests' cases as runs of steps (see home_page_fuzzer.cpp for the
// bytes).
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "joined_bytes.h"
#include "support/files.h"

namespace {

// Encodes runs of home page steps as bytes and writes each run to its own file. Raw, Text and Call
// build on one another: a length with its bytes, then a kind byte in front, then a method with a
// count of arguments, and Join puts the steps in sequence. The enumerators are the step bytes,
// counted from 0, so their order is part of the format. The last three, for agent and news events,
// are written as bare bytes without a count, and a text that follows one comes from Raw, without a
// kind byte.
enum Method : std::uint8_t {
  kGetToggleState,
  kToggleDisclosure,
  kHideLatestNewsItem,
  kOpenURLInBrowser,
  kExecutePassageStudy,
  kGetLastPassageStudyOption,
  kExecuteWordStudy,
  kExecuteTopicStudy,
  kExecuteCommand,
  kGetPreferredBible,
  kSelectPreferredBible,
  kLookUpPericopes,
  kRenderReference,
  kSearchTopicInLibrary,
  kStopTopicSearch,
  kAgentReports,
  kAgentFinishes,
  kNewsChanged
};

// A text: its length and bytes.
std::vector<std::uint8_t> Raw(const std::string& text) {
  // The length has a single byte, so a text may have at most 255 bytes. One of 256 would get
  // length 0, and its bytes would no longer be covered by the length.
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// A text argument: kind 0, then the text.
std::vector<std::uint8_t> Text(const std::string& text) {
  // The braces make a vector with one element, 0; parentheses would make an empty one and lose the
  // kind byte.
  std::vector<std::uint8_t> bytes{0};
  const std::vector<std::uint8_t> raw = Raw(text);
  bytes.insert(bytes.end(), raw.begin(), raw.end());
  return bytes;
}

// A method with text arguments.
std::vector<std::uint8_t> Call(Method method, const std::vector<std::string>& texts = {}) {
  // For kExecuteTopicStudy with "grace" the result is 7, 1, 0, 5 and the five letters, nine bytes
  // in all. Without texts the count is still written, so kGetPreferredBible gives 9, 0.
  std::vector<std::uint8_t> bytes{method, static_cast<std::uint8_t>(texts.size())};
  for (const std::string& text : texts) {
    const std::vector<std::uint8_t> argument = Text(text);
    bytes.insert(bytes.end(), argument.begin(), argument.end());
  }
  return bytes;
}

using vestamar::fuzzing::Join;

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_home_page_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_home_page_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "home_page";
  using vestamar::test::writeFile;
  // Reads a section that no earlier step has set, then sets divNews to none and reads it back
  // before setting it to block.
  writeFile(folder / "sections",
            Join({Call(kGetToggleState, {"divOther"}), Call(kToggleDisclosure, {"divNews", "none"}),
                  Call(kGetToggleState, {"divNews"}), Call(kToggleDisclosure, {"divNews", "block"})}));
  writeFile(folder / "passage_study",
            Join({Call(kExecutePassageStudy, {"John 3:16"}), Call(kExecutePassageStudy, {"Hezekiah 4:1"}),
                  Call(kGetLastPassageStudyOption), Call(kRenderReference, {"John 3:16"})}));
  writeFile(folder / "pericopes", Join({Call(kLookUpPericopes, {"John 3:16"}), Call(kLookUpPericopes, {"feeding"})}));
  // The first search gets a report and finishes, and the second finishes without one. The third is
  // still open when the fourth starts, and the stop comes while no finish has been sent for
  // either.
  writeFile(folder / "topic_study", Join({Call(kExecuteTopicStudy, {"grace"}),
                                          {kAgentReports},
                                          Raw("SAMPLE:EASTON"),
                                          {kAgentFinishes},
                                          Call(kExecuteTopicStudy, {"nothing"}),
                                          {kAgentFinishes},
                                          Call(kExecuteTopicStudy, {"faith"}),
                                          Call(kExecuteTopicStudy, {"hope"}),
                                          Call(kStopTopicSearch)}));
  writeFile(folder / "addresses",
            Join({Call(kOpenURLInBrowser, {"file:///etc/passwd"}), Call(kOpenURLInBrowser, {"javascript:alert(1)"}),
                  Call(kOpenURLInBrowser, {"vestamarzkt:jump|res=X"}), Call(kOpenURLInBrowser, {"https://example.org"}),
                  Call(kOpenURLInBrowser, {"mailto:news@example.org"})}));
  // The topics contain a less-than sign, an ampersand, a quotation mark and a closing tag, which
  // would change the structure of any markup they were put into unescaped.
  writeFile(
      folder / "markup_in_topics",
      Join({Call(kSearchTopicInLibrary, {"a<b&\"c"}), Call(kExecuteTopicStudy, {"</term><x/>"}), {kAgentFinishes}}));
  writeFile(folder / "commands_and_news", Join({Call(kExecuteWordStudy, {"a|res=X=%"}),
                                                Call(kExecuteCommand, {"jump|res=SAMPLE:KJV"}),
                                                Call(kSelectPreferredBible),
                                                Call(kGetPreferredBible),
                                                {kNewsChanged},
                                                Raw("<p>news</p>"),
                                                Call(kHideLatestNewsItem, {"item-1"})}));
  return 0;
}
