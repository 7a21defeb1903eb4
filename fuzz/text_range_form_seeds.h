// The starting inputs of the text range form fuzz programs (the library's
// ranges and the window's): saved forms (short, full with hints, updated, a
// bare position string, hostile counts) over a small title of three
// body-only articles, each input a u32 form length, the form, then the
// title as title_input.h joins it.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../tests/layout/title/title_fixture.h"
#include "support/files.h"
#include "title_input.h"

namespace text_range_form_seeds {

inline std::vector<std::uint8_t> FormSeedTitle() {
  using namespace vestamar::test;
  std::vector<std::vector<std::uint8_t>> records;
  std::vector<std::uint32_t> ends;
  std::uint32_t running = 0;
  for (const std::u16string& text :
       {std::u16string(u"In the beginning God created the heaven and the earth."),
        std::u16string(u"And the earth was without form, and void."),
        std::u16string(u"And God said, Let there be light: and there was light.")}) {
    records.push_back(title_testing::TextArticle(text));
    running += static_cast<std::uint32_t>(text.size() + 1);
    ends.push_back(running);
  }
  TitleFileBytes written = titleFile(title_testing::TitleWith(records));
  BookIndexSpec book = title_testing::BookFor(written.recordOffsets);
  book.articles->charCounts = ends;
  return TitleInput::Join(written.bytes, bookIndexFile(book).build());
}

inline std::vector<std::uint8_t> FormSeed(const std::string& form, const std::vector<std::uint8_t>& title) {
  std::vector<std::uint8_t> bytes(4 + form.size() + title.size());
  const auto n = static_cast<std::uint32_t>(form.size());
  std::memcpy(bytes.data(), &n, 4);
  std::memcpy(bytes.data() + 4, form.data(), form.size());
  std::memcpy(bytes.data() + 4 + form.size(), title.data(), title.size());
  return bytes;
}

// Writes every seed into `folder`.
inline void WriteTextRangeFormSeeds(const std::filesystem::path& folder) {
  using vestamar::test::writeFile;
  const std::vector<std::uint8_t> title = FormSeedTitle();
  const std::vector<std::pair<const char*, std::string>> forms = {
      {"short", "|pos=HVR-AOL:0.12.7|id=HVR:Sample|startex=3|endex=9"},
      {"view", "|pos=HVR-AOL:1.4.4|popup=yes|id=HVR:Sample|view=yes"},
      {"bare", "HVR-AOL:2.0.15"},
      {"full",
       "|pos=HVR-AOL:0.17.11|id=HVR:Sample|version=2004-05-17T13:05:00Z|start-article-length=56"
       "|end-article-length=56|start-hint=beginning God create|start-hint-length=10"
       "|end-hint=od created the heave|end-hint-length=10"},
      {"edited",
       "|pos=HVR-AOL:1.4.20|id=HVR:Sample|version=2004-05-17T13:05:00Z|start-hint=he earth wos without"
       "|start-hint-length=7|end-hint=form, and viod.|end-hint-length=6"},
      {"updated",
       "|pos=HVR-AOL:0.17.11|id=HVR:Sample|version=2005-01-01T00:00:00Z|start-hint=God|start-hint-length=0"
       "|end-hint=created|end-hint-length=0|hint-pos=HVR-AOL:0.1.1|hint-version=2004-05-17T13:05:00Z"},
      // Read back as text formats too by the window's program.
      {"hidable-text", "|pos=HVR-AOL:0.3.20|id=HVR:Sample|hidable=no|lang=yes|"},
      {"hidable-rich", "rich-text|pos=HVR-AOL:1.0.30|id=HVR:Sample|hidable=no|fields=yes"},
      {"hostile",
       "|pos=HVR-AOL:0.50.4000000000|id=HVR:Sample|version=1999|start-hint=the|start-hint-length=-99"
       "|end-hint=the earth.the earth.the earth.the earth.the earth.the earth.the earth.the earth."
       "|end-hint-length=99999999999|startex=-5"},
  };
  for (const auto& [name, form] : forms) writeFile(folder / name, FormSeed(form, title));
}

}  // namespace text_range_form_seeds
