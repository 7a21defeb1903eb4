// What the passage box's tests, GUI test, fuzz program and benchmark share:
// the Bible data type itself behind the front end's data type manager, and
// pericope sets written by the fixture writer into a folder of their own,
// read through the pages' `VPericopeSets`.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridge/pericope_sets.h"
#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "datatypes/bible/bible_parse_render.h"
#include "frontend/data_types.h"
#include "support/data_type_manager_double.h"
#include "support/fake_file_manager.h"
#include "support/files.h"
#include "support/pericope_set_writer.h"
#include "tools/pericopes/qel_pericope_sets.h"

namespace vestamar::test {

// Parses and renders through the Bible data type (the Bible reference data
// loaded first: refs::LoadBibleReferenceData).
class BibleDataTypes final : public bridge::DataTypeManager {
 public:
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input,
                               const std::string& language) override {
    DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
    WideStrArrayHolder reference;
    std::int32_t score = 0;
    if (component.Parse(U(dataType).c_str(), U(input).c_str(), U(language).c_str(), reference.receive(), &score) !=
            S_OK ||
        reference.get() == nullptr)
      return {input, 0};
    return {UnicodeRangeToUTF8(reference.view()), score};
  }
  std::string render(const std::string& reference, const std::string& language, const std::string& style) override {
    DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
    WideStrArrayHolder text;
    if (component.Render(U(reference).c_str(), U(language).c_str(), U(style).c_str(), text.receive()) != S_OK ||
        text.get() == nullptr)
      return reference;
    return UnicodeRangeToUTF8(text.view());
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  bool hasDataType(const std::string& name) override { return name == "bible"; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }

 private:
  static unicode::ustring U(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }
};

struct PericopeSetFixture {
  std::string name;
  std::vector<PericopeFixture> pericopes;
};

// The sets written into a temporary folder and read through the pages'
// collection; the folder goes with the library.
class PericopeLibrary {
 public:
  explicit PericopeLibrary(const std::vector<PericopeSetFixture>& sets, unsigned fanOut = 4)
      : folder_(std::filesystem::temp_directory_path() /
                ("vestamar_passage_box_" + std::to_string(getpid()) + "_" + std::to_string(++serial_))) {
    files_.setStamp(u"PericopeSets", 1);
    int number = 0;
    for (const PericopeSetFixture& set : sets) {
      PericopeSetFileOptions options;
      options.name = set.name;
      options.guid = "{ 00000000-0000-0000-0000-0000000000" + std::to_string(10 + number++) + " }";
      options.fanOut = fanOut;
      const auto path = folder_ / (set.name + ".qelper");
      writeFile(path, writePericopeSetFile(set.pericopes, options));
      files_.addFile(u"PericopeSets", std::u16string(set.name.begin(), set.name.end()), path.string());
    }
    auto engine = std::make_shared<LibraryTools::CQelPericopeSets>();
    engine->UseSources(&files_, &dataTypes_);
    engine->UseExcludedGuids({});
    sets_ = std::make_shared<bridge::VPericopeSets>(std::move(engine));
  }
  ~PericopeLibrary() {
    sets_.reset();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  PericopeLibrary(const PericopeLibrary&) = delete;
  PericopeLibrary& operator=(const PericopeLibrary&) = delete;

  bridge::PericopeSets& sets() { return *sets_; }

 private:
  static inline std::atomic<int> serial_{0};
  std::filesystem::path folder_;
  FakeFileManager files_;
  DataTypeManagerDouble dataTypes_;
  std::shared_ptr<bridge::VPericopeSets> sets_;
};

// A section title that would break a call spliced into script text.
inline const char16_t* const kQuotingTitle = u"He said \"go\"); Application.ExecuteCommand(\"x";

// The box's fixture sets: "Jesus and Nicodemus" (John 3:1-21) in two sets and
// twice in the second; the feeding of the five thousand in each Gospel;
// twelve sections of John 3:16 alone; a title holding "|", "=" and "%"; and
// the quoting title.
inline std::vector<PericopeSetFixture> PassageBoxSets() {
  PericopeSetFixture headings{"Headings",
                              {{u"Jesus and Nicodemus", u"bible.64.3.1-64.3.21"},
                               {u"Feeding of the Five Thousand", u"bible.61.14.13-61.14.21"},
                               {u"Feeding of the Five Thousand", u"bible.62.6.30-62.6.44"},
                               {u"Feeding of the Five Thousand", u"bible.63.9.10-63.9.17"},
                               {u"Feeding of the Five Thousand", u"bible.64.6.1-64.6.14"},
                               {u"Light | Darkness = 100%", u"bible.64.1.1-64.1.5"},
                               {kQuotingTitle, u"bible.64.4.1-64.4.6"}}};
  PericopeSetFixture lectionary{
      "Lectionary",
      {{u"Jesus and Nicodemus", u"bible.64.3.1-64.3.21"}, {u"Jesus and Nicodemus", u"bible.64.3.1-64.3.21"}}};
  PericopeSetFixture verses{"Verses", {}};
  for (int i = 1; i <= 12; ++i) {
    const std::string title = "God So Loved the World " + std::to_string(i);
    verses.pericopes.push_back({std::u16string(title.begin(), title.end()), u"bible.64.3.16"});
  }
  return {headings, lectionary, verses};
}

}  // namespace vestamar::test
