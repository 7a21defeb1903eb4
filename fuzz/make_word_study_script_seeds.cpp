// Writes starting inputs into <folder>/word_study_script for
// fuzz_word_study_script: the window tests' cases as runs of calls (a call
// byte, a kind byte, then a length byte and the text for text arguments).
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "script_call_seeds.h"
#include "support/files.h"

namespace {

// Writes three scripts of calls, each a list that ScriptCallSeed turns into bytes. The values of
// this enum are the call bytes, so their order is part of the seed format, while the argument
// kinds come from the shared seed header. Calls are listed in the order they are to run, which
// matters where one builds on another, as a get after a set.
enum Call : std::uint8_t { kGet, kSet, kFocus, kDocument, kTypeAndGo, kReturn, kProperties, kEndSheet };

using namespace vestamar::fuzzing;

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_word_study_script_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_word_study_script_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "word_study_script";
  using vestamar::test::writeFile;
  // Reads the box before and after setting it, then empties it. The long text is a Greek word in
  // UTF-8, 11 bytes for 5 letters, followed by a tag and an entity, so it mixes multibyte
  // characters with markup.
  writeFile(folder / "word_box", ScriptCallSeed({{kGet, kNone},
                                                 {kSet, kText, "love"},
                                                 {kGet, kNone},
                                                 {kSet, kText, ""},
                                                 {kSet, kText, "\xe1\xbc\x80\xce\xb3\xce\xac\xcf\x80\xce\xb7 <b>&amp;"},
                                                 {kFocus, kNone},
                                                 {kTypeAndGo, kText, "loved"},
                                                 {kReturn, kNone},
                                                 {kTypeAndGo, kText, ""}}));
  // Gives kSet and kDocument, which take a text in the other seeds, each kind of argument that is
  // not one. These calls carry no length and no characters.
  writeFile(folder / "missing_texts", ScriptCallSeed({{kSet, kNull},
                                                      {kSet, kNone},
                                                      {kSet, kUndefined},
                                                      {kSet, kNumber},
                                                      {kDocument, kNull},
                                                      {kDocument, kNumber}}));
  // Opens the sheet twice in a row before the second end, so one call meets a sheet that was not
  // ended. The last text needs its length of 6 spelled out: it has a zero byte in fifth place,
  // where a plain literal would end after 4 characters.
  writeFile(folder / "sheet", ScriptCallSeed({{kProperties, kNone},
                                              {kDocument, kText, "verseCount"},
                                              {kEndSheet, kText, "x"},
                                              {kProperties, kNone},
                                              {kProperties, kNone},
                                              {kEndSheet, kText, "ok"},
                                              {kSet, kText, std::string("a\x01\tb\0c", 6)}}));
  return 0;
}
