/*
 * Instantiates the pointer array here, where CMLString is a complete type.
 */
#include "text/mlstring/mlstring_ptr_array.h"

#include "text/mlstring/mlstring.h"

template class CPtrArrayOf<CMLString, MFCObjectType::ObArray>;
