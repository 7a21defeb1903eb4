// Pericope sets as pages and the front end see them: the collection of the
// sets catalogued under "PericopeSets", one set, a list of pericopes and one
// pericope. Texts come out as new 16-bit copies the caller frees with array
// delete; objects come out new and owned by the caller, and must not outlive
// the collection they came from.
#pragma once

#include <cstdint>

#include "core/interfaces/script_value.h"
#include "core/interfaces/unknown.h"

VESTAMAR_DECLARE_INTERFACE(DIQelPericopeSets);
class DIQelPericopeSets : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Count(std::uint32_t* count) = 0;
  // A text names a set; an integer is a position in name order. Nothing
  // found: null and S_OK.
  virtual HRESULT Item(const ScriptTaggedValue& which, void** set) = 0;
  // Not provided on this platform (-1).
  virtual HRESULT Enumerator(void** enumerator) = 0;
  // The catalogue's change stamp as "YYYY-MM-DDTHH:MM:SSZ".
  virtual HRESULT LastChangeText(char16_t** text) = 0;
  // A new DIQelStrings of the names of the sets of that data type (with
  // subtypes: also "type+...").
  virtual HRESULT FindDataType(const char16_t* dataType, bool includeSubtypes, void** names) = 0;
  // `names` answers IQelStrings. A new DIQelPericopes, best score first;
  // `matchType` "full" asks for equal titles (letter case aside), anything
  // else for similar ones.
  virtual HRESULT MatchTitle(IUnknown* names, const char16_t* title, std::uint32_t maximum,
                             std::uint32_t minimumScore, const char16_t* matchType, void** pericopes) = 0;
  // A new DIQelPericopes of the pericopes whose references stand in the
  // relation `compareType` ("equal", "not-equal", "less", "less-equal",
  // "greater", "greater-equal", "superset", "subset"; anything else:
  // intersect) to `reference`. `maximum` is not applied.
  virtual HRESULT FindReference(IUnknown* names, const char16_t* reference, std::uint32_t maximum,
                                const char16_t* compareType, void** pericopes) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelPericopeSet);
class DIQelPericopeSet : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Name(char16_t** name) = 0;
  // The set's title element for the languages (empty text when none fits).
  virtual HRESULT Title(const char16_t* language, char16_t** title) = 0;
  virtual HRESULT SortAs(const char16_t* language, char16_t** sortAs) = 0;
  virtual HRESULT Metadata(void** metadata) = 0;
  virtual HRESULT Baggage(void** baggage) = 0;
  virtual HRESULT DataType(char16_t** dataType) = 0;
  // Every pericope of the set, in index order, as `iid`.
  virtual HRESULT Pericopes(InterfaceId iid, void** pericopes) = 0;
  virtual HRESULT MatchTitle(const char16_t* title, std::uint32_t maximum, std::uint32_t minimumScore,
                             const char16_t* matchType, void** pericopes) = 0;
  virtual HRESULT FindReference(const char16_t* reference, std::uint32_t maximum, const char16_t* compareType,
                                void** pericopes) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelPericopes);
class DIQelPericopes : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Count(std::uint32_t* count) = 0;
  // A new DIQelPericope below the count; null and S_OK otherwise.
  virtual HRESULT Item(std::uint32_t position, void** pericope) = 0;
  // Not provided on this platform (-1).
  virtual HRESULT Enumerator(void** enumerator) = 0;
  virtual HRESULT Length(std::uint32_t* count) = 0;
  // Fills items[0 .. fetched) with new DIQelPericope objects for the
  // records from `start`; fetched is at most `count`.
  virtual HRESULT GetRange(std::uint32_t start, std::uint32_t count, void** items, std::uint32_t* fetched) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelPericope);
class DIQelPericope : public virtual IUnknown {
 public:
  virtual HRESULT Application(void** application) = 0;
  virtual HRESULT Parent(void** parent) = 0;
  virtual HRESULT Title(char16_t** title) = 0;
  virtual HRESULT Reference(char16_t** reference) = 0;
  // A new DIQelPericopeSet of the pericope's set.
  virtual HRESULT PericopeSet(void** set) = 0;
  virtual HRESULT Index(std::uint32_t* index) = 0;
};
