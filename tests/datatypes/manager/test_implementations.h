// Small implementations the data type tests register by ProgID, each showing
// one way an implementation can behave toward the manager.
#pragma once

#include <string>

#include "core/com/component.h"
#include "core/datatypes/compare_ex_impl.h"
#include "core/interfaces/datatypes.h"

namespace vestamar::test {

// "Test.Counting": parses to "<type>.<input>" (score 77; the input "nothing"
// reads nothing), renders as
// "[<reference>]", compares every pair as less, finds two hits in any text.
// Counts its creations and remembers what Init was given.
inline constexpr char kCountingProgId[] = "Test.Counting";
// "Test.Declining": declines every request with E_NOTIMPL.
inline constexpr char kDecliningProgId[] = "Test.Declining";
// "Test.Failing": fails every request with E_INVALIDARG.
inline constexpr char kFailingProgId[] = "Test.Failing";
// "Test.Uninitialised": as Test.Counting, without IQelDataTypeImplInit.
inline constexpr char kUninitialisedProgId[] = "Test.Uninitialised";
// "Test.FailingInit": Init fails.
inline constexpr char kFailingInitProgId[] = "Test.FailingInit";
// "Test.Throwing": its creator throws.
inline constexpr char kThrowingProgId[] = "Test.Throwing";

struct CountingRecord {
  int creations = 0;
  int inits = 0;
  int parses = 0;
  int throwingCreations = 0;  // calls of Test.Throwing's creator
  std::u16string initName;     // the definition object's name
  std::string initElement;     // the element's tag name
  std::string initLanguage;    // the element's xml:lang
  std::u16string parsedType;   // the data type Parse was given
  void reset() { *this = CountingRecord(); }
};
CountingRecord& Counting();

}  // namespace vestamar::test
