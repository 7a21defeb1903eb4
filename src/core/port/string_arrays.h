// Arrays of the port strings.
#pragma once

#include "core/collections/array.h"
#include "core/port/cstring.h"
#include "core/port/cstringw.h"

using CStringArray = CArray<CString, CString, MFCObjectType::StringArray>;
using CStringWArray = CArray<QelUtil::CStringW, const QelUtil::CStringW&, MFCObjectType::StringWArray>;
