/*
 * Holds the one instantiation of the CLString pointer array; deleting elements needs the complete
 * type.
 */
#include "text/lstring/lstring_ptr_array.h"

#include "text/lstring/lstring.h"

template class CPtrArrayOf<CLString, MFCObjectType::PtrArray>;
