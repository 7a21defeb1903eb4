// What the tests of the resource object's operations share: small real
// resource files (a Bible of a few verses in both generations) opened by
// path, and answers read out of the interfaces' out arguments.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "resource/kardo/kardo_resource.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/stand_in_driver.h"
#include "support/temp_home.h"

namespace resource_operations_test {


using KardoRes::CKardoResource;
using vestamar::test::MinimalResourceSpec;
using vestamar::test::VerseKey;

inline std::string Narrow(const char16_t* text) {
  if (text == nullptr) return "<null>";
  const std::u16string_view view(text);
  return UnicodeRangeToUTF8(view.data(), view.data() + view.size());
}

inline std::string Narrow(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size()); }

inline unicode::ustring Wide(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

// An operation's answer and its text, the text freed.
struct TextAnswer {
  HRESULT result = 0;
  std::string text;
  bool null = true;
};

template <class Call>
TextAnswer AskText(Call&& call) {
  char16_t* out = reinterpret_cast<char16_t*>(1);
  TextAnswer answer;
  answer.result = call(&out);
  answer.null = out == nullptr;
  answer.text = Narrow(out);
  delete[] out;
  return answer;
}

struct ListAnswer {
  HRESULT result = 0;
  std::vector<std::string> texts;
  bool null = true;
};

template <class Call>
ListAnswer AskList(Call&& call) {
  std::uint32_t count = 99;
  char16_t** list = reinterpret_cast<char16_t**>(1);
  ListAnswer answer;
  answer.result = call(&count, &list);
  answer.null = list == nullptr;
  WideStrListHolder held(list, list != nullptr ? count : 0);
  for (std::uint32_t i = 0; list != nullptr && i < count; ++i) answer.texts.push_back(Narrow(list[i]));
  if (list == nullptr) {
    EXPECT_EQ(count, 0u);
  }
  return answer;
}

inline std::uint16_t VerseNumber(int book, int chapter, int verse) {
  const refs::CRefMap* map = refs::TheRefMaps().FindMap("Default");
  refs::RefNumber number = 0;
  if (map != nullptr) map->GetReferenceNumber(book, chapter, verse, number);
  return number;
}

inline std::u16string Key(int book, int chapter, int verse) {
  const std::string text = std::to_string(book) + "." + std::to_string(chapter) + "." + std::to_string(verse);
  return std::u16string(text.begin(), text.end());
}

// Gen 1:1-3 in article 0, Gen 1:4-5 in article 1, Gen 2:1-2 in article 2,
// Exod 1:1 in article 3, one verse per character from offset 0; title-based
// or with a stock search index of the same verses.
inline MinimalResourceSpec BibleResource(bool stock) {
  MinimalResourceSpec spec;
  const auto chapter = [](int book, int number, int from, int to) {
    std::vector<VerseKey> verses;
    for (int v = from; v <= to; ++v) verses.push_back({Key(book, number, v), VerseNumber(book, number, v)});
    return verses;
  };
  spec.chapters = {chapter(1, 1, 1, 3), chapter(1, 1, 4, 5), chapter(1, 2, 1, 2), chapter(2, 1, 1, 1)};
  spec.bookMap = {{VerseNumber(1, 1, 1), 0, 7}, {VerseNumber(2, 1, 1), 7, 1}};
  spec.titleOptions = 0x0002;
  if (stock) {
    spec.stockIndex = true;
    spec.searchIndexVersion = std::make_optional<std::string>("2");
  }
  return spec;
}

class ResourceOperationsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  std::unique_ptr<CKardoResource> Open(const MinimalResourceSpec& spec) {
    const std::filesystem::path path = home_.root() / ("r" + std::to_string(++files_) + ".qelres");
    vestamar::test::writeFile(path.string(), vestamar::test::minimalResource(spec).build());
    auto resource = std::make_unique<CKardoResource>();
    resource->SetParent(&driver_);
    const unicode::ustring wide = Wide(path.string());
    EXPECT_EQ(resource->OpenByPath(wide.c_str()), 0);
    if (services_ != nullptr) resource->SetServiceProvider(services_);
    return resource;
  }

  vestamar::test::TempHome home_;
  vestamar::test::StandInDriver driver_{(home_.root() / "caches").string()};
  int files_ = 0;
  IUnknown* services_ = nullptr;  // given to each resource opened, when set
};

}  // namespace resource_operations_test
