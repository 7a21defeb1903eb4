// The search code's text preparation, word iteration and collation over
// CLString. This platform does not provide them: each logs the port notice
// and answers a neutral value, so searches treat text as already prepared,
// find no further word and find every pair of strings equal.
#include "core/log/log.h"
#include "text/lstring/lstring.h"

CLString& CLString::PrepareWordForSearch(unsigned /*flags*/) {
  VESTAMAR_PORT_NOTICE();
  return *this;
}

CLString& CLString::PrepareTextForSearch(unsigned /*flags*/) {
  VESTAMAR_PORT_NOTICE();
  return *this;
}

int CLString::GetNextWord(int /*pos*/, int* /*start*/, int* /*end*/) const {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

int CLString::CompareCollated(const CLString& /*other*/) const {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

void CLString::RemoveCharTypes(const std::int8_t* /*types*/, int /*count*/) { VESTAMAR_PORT_NOTICE(); }

void CLString::ReplaceCharType(int /*type*/, char16_t /*with*/) { VESTAMAR_PORT_NOTICE(); }

void CLString::CollapseSpaces() { VESTAMAR_PORT_NOTICE(); }

int CLString::FindCharTypes(const std::int8_t* /*types*/, int /*count*/) const {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

void CLString::SetCollationStrength(int /*strength*/) { VESTAMAR_PORT_NOTICE(); }
