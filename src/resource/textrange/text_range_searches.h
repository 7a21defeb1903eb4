// What the resource's text-range interfaces make from references and
// searches: new ranges over the places of a reference, and the position
// strings of a query's hits.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/interfaces/unknown.h"
#include "core/unicode/ustring.h"

class CTitle;

namespace KardoRes {

class CKardoResourceTextRange;
class ITextRangeResource;

// New ranges, bound to the resource and title, over the places the resource
// finds for the reference (score 100 with stock indexes, else 80 at least),
// at most `maximum`. True when none was made.
bool FindReferenceRanges(ITextRangeResource& resource, CTitle& title, const unicode::ustring& text,
                         std::uint32_t maximum, std::vector<std::unique_ptr<CKardoResourceTextRange>>& ranges);

// The position strings of the hits of the resource's query search, in hit
// order, appended to `positions`; options are name-value text.
HRESULT RunSearch(ITextRangeResource& resource, CTitle& title, const unicode::ustring& query,
                  const unicode::ustring& options, std::uint32_t reserved, std::vector<unicode::ustring>& positions);

}  // namespace KardoRes
