// Opened titles with a chosen version record, resource name and
// interlinear lines, for the identity, edition and rating tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "title_fixture.h"

namespace hvr_testing {

struct TitleIdentity {
  // Every argument has a default, so a test gives only the leading ones it cares about:
  // TitleIdentity(1, 0, 7) sets publisher 7 and keeps date 0, the name "Sample" and no interlinear
  // data.
  TitleIdentity(std::uint16_t type = 1, std::uint16_t subtype = 0, std::uint32_t publisher = 0,
                std::uint16_t date = 0, std::string resourceName = "Sample",
                std::optional<int> interlinearLines = std::nullopt)
      : type(type), subtype(subtype), publisher(publisher), date(date),
        resourceName(std::move(resourceName)), interlinearLines(interlinearLines) {}

  std::uint16_t type;
  std::uint16_t subtype;
  std::uint32_t publisher;
  std::uint16_t date;
  std::string resourceName;
  std::optional<int> interlinearLines;  // none: no interlinear data
};

inline std::unique_ptr<title_testing::TitleFiles> OpenedTitle(const TitleIdentity& identity) {
  using namespace vestamar::test;
  TitleFileSpec titleFile = title_testing::TitleWith({title_testing::TextArticle(u"text")});
  TitleVersionFields version;
  version.type = identity.type;
  version.subtype = identity.subtype;
  version.publisher = identity.publisher;
  version.date = identity.date;
  titleFile.version = version;
  titleFile.titleData->resourceName = identity.resourceName;
  // Only the number of lines counts, so each line is left at its defaults. A count of 0 still sets
  // the ilin record, with no lines in it, while none leaves ilin as TitleWith made it.
  if (identity.interlinearLines) {
    InterlinearFields ilin;
    for (int i = 0; i < *identity.interlinearLines; ++i) ilin.lines.emplace_back();
    titleFile.ilin = ilin;
  }
  // The version, resource name and ilin must be in the spec by now, since the files are made from
  // it.
  auto files = title_testing::TitleFiles::Make(titleFile);
  files->object->Open();
  return files;
}

}  // namespace hvr_testing
