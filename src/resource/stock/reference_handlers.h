// The resolvers of reference texts that a navigation index does not hold as
// given, by data type name: a process-wide table filled before main ("bible"
// lands on a neighbouring verse of the same chapter) and only read after; a
// name without an entry uses the default resolver (the key before the value).
#pragma once

#include <vector>

#include "core/unicode/ustring.h"
#include "searchindex/article_offset_range.h"
#include "searchindex/navigation_index.h"
#include "searchindex/term.h"

namespace ResUtil {

// (index, whole reference text, out ranges) -> confidence: 60 for a
// neighbour, 0 when none fits.
using ReferenceResolver = int (*)(SearchUtil::CNavigationIndex& index, const SearchUtil::CTerm& reference,
                                  std::vector<SearchUtil::CArticleOffsetRange>& ranges);

// Adds a resolver under a data type name; only before main (a static
// registration object), since the table is read without a lock.
void RegisterReferenceResolver(const char16_t* dataType, ReferenceResolver resolver);

struct ReferenceResolverRegistration {
  ReferenceResolverRegistration(const char16_t* dataType, ReferenceResolver resolver) {
    RegisterReferenceResolver(dataType, resolver);
  }
};

// The resolver of the name, else of its part before "+", else the default.
ReferenceResolver FindReferenceResolver(const unicode::ustring& dataType);

int ResolveByNeighbour(SearchUtil::CNavigationIndex& index, const SearchUtil::CTerm& reference,
                       std::vector<SearchUtil::CArticleOffsetRange>& ranges);
int ResolveBibleReference(SearchUtil::CNavigationIndex& index, const SearchUtil::CTerm& reference,
                          std::vector<SearchUtil::CArticleOffsetRange>& ranges);

}  // namespace ResUtil
