// The part of two references that a dotted compare reads: what follows
// their common data-type prefix.
#pragma once

namespace DataTypeStockImpl::detail {

// Walks both texts while their units are equal. When a '.' is passed first,
// points both at the unit after it and answers true; when a NUL or a
// difference comes first the texts are of different data types: false.
// Null texts count as empty.
bool SkipCommonPrefix(const char16_t*& left, const char16_t*& right);

}  // namespace DataTypeStockImpl::detail
