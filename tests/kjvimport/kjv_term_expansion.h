// Term expansion for the KJV index tests, apart from the data type index
// headers, whose match constants the term records name too.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "ixbuild/opened_index.h"

namespace vestamar::kjvimport::test {

// The dictionary words a text term for `form` (English, case ignored, marks
// kept, not stemmed) expands to.
// The word index's English case folding of a form.
std::u16string FoldCase(std::u16string_view text);

std::set<std::u16string> ExpandIgnoringCase(ixbuild::testing::OpenedIndex& index, std::u16string_view form);

}  // namespace vestamar::kjvimport::test
