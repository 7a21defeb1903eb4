// Opened titles with the texts a resource document is made from: title,
// abbreviation, copyright, author, subtitle, options and version numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "title_fixture.h"

namespace hvr_testing {

struct BuiltTitle {
  std::uint16_t type = 1;
  std::uint16_t subtype = 0;
  std::uint16_t date = 0;
  std::uint32_t options = 0;
  std::string resourceName = "KJV";
  std::u16string title = u"the king james version";
  std::u16string abbreviation = u"KJV";
  std::u16string copyright;
  std::u16string author;
  std::u16string subtitle;
};

// The title file of the described title, for callers that add to it.
inline auto BuiltTitleFile(const BuiltTitle& built) {
  using namespace vestamar::test;
  auto titleFile = title_testing::TitleWith({title_testing::TextArticle(u"text")});
  TitleVersionFields version;
  version.type = built.type;
  version.subtype = built.subtype;
  version.date = built.date;
  titleFile.version = version;
  titleFile.titleData->resourceName = built.resourceName;
  titleFile.titleData->options = built.options;
  titleFile.titleData->title = built.title;
  titleFile.titleData->abbreviation = built.abbreviation;
  titleFile.titleData->texts[1] = built.copyright;
  titleFile.titleData->texts[2] = built.author;
  titleFile.titleData->texts[3] = built.subtitle;
  return titleFile;
}

inline std::unique_ptr<title_testing::TitleFiles> OpenBuiltTitle(const BuiltTitle& built) {
  auto files = title_testing::TitleFiles::Make(BuiltTitleFile(built));
  files->object->Open();
  return files;
}

}  // namespace hvr_testing
