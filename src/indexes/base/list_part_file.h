// A part of an index list copied whole into memory, for the kinds whose
// look-ups walk a list many times (the article outline, for one): reading it
// once at open keeps those walks off the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/util/op.h"
#include "files/input/file.h"
#include "files/input/mem_file.h"
#include "files/riff/chunk.h"
#include "files/riff/tag.h"

namespace indexes {

using ListPartFile = input::MemFile<util::op::DeleteArray>;

// Copies the part's bytes; the chunk tree has already checked that they lie
// inside the file, so the copy is never larger than the file.
std::unique_ptr<ListPartFile> LoadListPart(input::File& input, const riff::Chunk& part);

// The same for the `tag` part of the list the path names, from a chunk tree
// read afresh; null when the list or the part is missing.
std::unique_ptr<ListPartFile> LoadListPart(input::File& input, std::string_view path, riff::Tag tag);

// Moves the file to record × recordSize. A negative record or a place past
// the end throws io::OverrunError and moves nothing; the end itself is allowed.
void SeekRecord(input::File& file, std::int32_t record, std::int32_t recordSize);

}  // namespace indexes
