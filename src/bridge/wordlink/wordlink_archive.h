// The archive form of the WordLink model, which the WordLink cache stores:
// our own keyed encoding of the three classes, every value behind its key.
// The file around it (header, version, checksum) belongs to the cache.
//
// Integers are little-endian; a text is a u32 byte count and its UTF-8
// bytes; a key is a text; every field is key, tag, value, in this order:
//
//   model      "dataTypeMap" map: u32 n, then n x (text name, data type)
//   data type  "name" text, "title" text, "sortTitle" text,
//              "defaultVerbOrder" array: u32 n, then n x verb,
//              "verbMap" map: u32 m, then m x (text resource ID,
//                         u32 index of the verb in defaultVerbOrder),
//              "isHyperlink" bool, "textColor" text,
//              "hoverAction" text or absent, "overAction" text or absent
//   verb       "name" text, "resourceID" text or absent, "title" text,
//              "sortTitle" text, "priority" i32, "command" text or absent,
//              "score" i32
//
//   tag  1 text, 2 absent, 3 i32, 4 bool (u8 0 or 1), 5 array, 6 map
//
// The map of verbs names verbs of the default order, so a verb is one object
// in both, as it was. Decoding rebuilds each data type's promoted order from
// the user defaults; verbs come back enabled.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "bridge/wordlink/wordlink_data_types.h"

namespace bridge {

std::string EncodeWordLinkDataTypes(const VWordLinkDataTypes& model);

// The model, or null when the bytes are not a whole archive (every count and
// length is checked against what is left); `whyNot` then says why.
std::unique_ptr<VWordLinkDataTypes> DecodeWordLinkDataTypes(std::string_view bytes, const WordLinkServices& services,
                                                            std::string* whyNot = nullptr);

}  // namespace bridge
