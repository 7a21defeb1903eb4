// The data type defined by templates: a definition names
// "DataTypeStockImpl.QelDataTypeStandardDieselParseRender" and describes in
// its "parse-render-impl" element (diesel_template_definition.h) how its
// references ("name.field.field…", ranges "start-end") are read and shown.
//
// Parse tries each parse method, a regular expression matched against the
// input and a Diesel map that turns its groups into fields, and keeps the
// best scoring one (a score of 100 ends the search); an input with a '-' is
// a range whose end is read with the winner's end method. Render fills the
// renderer's fields from the reference and shows the marked parts of the
// render template's output. MultiParse reads pieces separated by ',',
// MultiRender joins renderings with ','.
//
// Input and data-type names are outside text and never run a macro: the
// name is escaped as caller text, and the input reaches the pattern match
// through an interpreter variable, never as template text.
//
// Parse and Render have no handler: a template's DieselException, running
// out of memory and a null out pointer (E_POINTER as a long) leave them as
// thrown, for the manager to report. MultiParse and MultiRender answer
// E_OUTOFMEMORY or E_FAIL. A request (one call, a MultiParse's pieces
// included) shares one interpreter work budget over all its evaluations.
//
// One object serves one call at a time: the renderer's fields, counters
// and subtype carry over between calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"
#include "core/unicode/ustring.h"

namespace DataTypeStockImpl {

class CQelDataTypeStandardDieselParseRender final
    : public Component<CQelDataTypeStandardDieselParseRender, IQelDataTypeParseRender, IQelDataTypeImplInit> {
 public:
  CQelDataTypeStandardDieselParseRender();
  ~CQelDataTypeStandardDieselParseRender() override;

  HRESULT Parse(const char16_t* dataType, const char16_t* input, const char16_t* language, char16_t** reference,
                int32_t* score) override;
  HRESULT Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                 char16_t** text) override;
  HRESULT MultiParse(const char16_t* dataType, const char16_t* input, const char16_t* language, uint32_t* count,
                     char16_t*** references, int32_t* score) override;
  HRESULT MultiRender(uint32_t count, const char16_t* const* references, const char16_t* language,
                      const char16_t* style, char16_t** text) override;
  // E_UNEXPECTED once initialised, E_INVALIDARG for a null element, E_FAIL
  // when dataType lacks IQelHasMetadata or the element cannot be read; a
  // failed Init leaves the object uninitialised.
  HRESULT Init(IUnknown* dataType, const XmlDom::XmlElement* element) override;

  // The interpreter work one request may do, in macro calls and units of
  // text; the interpreter's own limits for one expansion unless lowered.
  void SetRequestLimits(uint64_t maxCalls, uint64_t maxUnits) {
    callLimit_ = maxCalls;
    unitLimit_ = maxUnits;
  }

 private:
  struct Definition;
  class RequestScope;

  // The definition read by Init; throws E_UNEXPECTED before.
  Definition& definition();
  // One parse attempt of part with a start or end method: the evaluated
  // expression, and its score.
  unicode::ustring attempt(const unicode::ustring& escapedName, std::u16string_view part, int32_t method,
                           bool start, const unicode::ustring& language, uint32_t& score);
  // The render template's output for the fields of part.
  unicode::ustring renderFields(std::u16string_view part, const unicode::ustring& forms,
                                const unicode::ustring& language);
  // Expands text within what is left of the request's work budget.
  void evaluate(unicode::ustring& text, const unicode::ustring& forms, const unicode::ustring& language);

  std::unique_ptr<Definition> definition_;
  uint64_t callLimit_;
  uint64_t unitLimit_;
  int requestDepth_ = 0;
  uint64_t callsSpent_ = 0;
  uint64_t unitsSpent_ = 0;
};

}  // namespace DataTypeStockImpl
