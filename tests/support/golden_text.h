// Text goldens: the committed output a test compares its own with, line by
// line, so that a failure names the first line that changed. With
// VESTAMAR_UPDATE_GOLDENS=1 (as scripts/update-goldens sets it) the golden is
// rewritten instead, for review of the diff; a missing golden fails and is
// never written by an ordinary run.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vestamar::test {

// Whether this run rewrites the goldens.
bool UpdatingGoldens();

// Empty when `actual` is the golden's text; else why not: the first line
// that differs (numbered from 1, both texts quoted), a text that ends early,
// or the missing file. When updating, writes `actual` (making its folder)
// and answers empty.
std::string GoldenTextMismatch(const std::filesystem::path& golden, std::string_view actual);

}  // namespace vestamar::test
