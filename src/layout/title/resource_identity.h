// The identity of a resource of the older format, derived from its title:
// its identifier ("HVR:" and a name, or "HVR:0" and the version numbers),
// its creator and owner, the help resources that never open, and whether it
// is a system resource.
#pragma once

#include "core/unicode/ustring.h"
#include "layout/title/title.h"

namespace HvrUtil {

// The stored identifier when there is one, else the version identifier.
unicode::ustring GetTitleResourceId(const CTitle& title);
// "HVR:0", then the last decimal digit of the type, the subtype and the
// publisher number, joined by "."; (1001, 5, 1163) gives HVR:01.5.3.
unicode::ustring MakeVersionResourceId(const CTitle::Version& version);
// Null gives "", ":X" gives X, a text without ":" gets "HVR:" before it,
// anything else stays as it is.
unicode::ustring NormalizeHvrResourceId(const char16_t* id);
// The creator of the title's publisher number; never null.
const char16_t* GetTitleCreator(const CTitle& title);
// The two-letter code of the publisher that the copyright text names; null
// when none does (or for a null or empty text).
const char16_t* GetOwnerFromCopyright(const char16_t* copyright);
// False for the two help resources, "ADDINHELP.qelhvr" and "VZKTHELP.qelhvr"
// in any case: they do not open as resources.
bool IsNotHelpResource(const unicode::ustring& fileName);
// True unless the title's type is the system type 1001.
bool IsNotSystemTitle(const CTitle& title);

}  // namespace HvrUtil
