// The text dump of a title file (form "GTTL") and its book index (form
// "BIDX"), read through the file readers alone: the chunk tree, the version
// record and title data, the articles of the index with their records and,
// on request, one article's expanded record. Used by the title-dump tool and
// by the tests of the title writer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace input {
class File;
}

namespace vestamar::test {

// One record of "tart", expanded when stored imploded. Throws the input
// layer's errors (io::OverrunError, io::ExpansionError) and
// std::runtime_error for a record kind other than 0 or 1.
struct TitleArticleRecord {
  std::uint16_t kind = 0;
  std::uint32_t packedLength = 0;  // imploded records only
  std::vector<std::uint8_t> data;
};
TitleArticleRecord readTitleArticleRecord(input::File& title, std::uint32_t recordOffset);

struct TitleDumpOptions {
  std::optional<std::int32_t> article;  // dump this article's record
};

// The title file at position 0; the index file may be null. Errors of the
// files pass by exception.
std::string dumpTitle(input::File& title, input::File* index, const TitleDumpOptions& options = {});

}  // namespace vestamar::test
