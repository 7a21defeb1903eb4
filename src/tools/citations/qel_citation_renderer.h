// "CitationFormats.QelCitationRenderer": turns one citation-data document
// into the citation of a style of the format that opened it. Load reads the
// "field" elements (a later field of the same name wins); Render expands the
// style's template with the format's parser, which reads the fields through
// this object for that one expansion.
//
// Made by ProgID it has no format and cannot render. It must not outlive
// the format that opened it.
#pragma once

#include <map>
#include <string>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/citation_formats.h"
#include "core/unicode/ustring.h"
#include "tools/citations/citation_field.h"

namespace CitationFormats {

class CQelCitationFormat;

class CQelCitationRenderer final : public Component<CQelCitationRenderer, DIQelCitationRenderer, IQelCitationRenderer,
                                                    IQelHasApplication, IQelHasParent>,
                                   public IQelHasApplicationImplParent,
                                   public IQelHasParentImpl,
                                   public CitationFieldSource {
 public:
  void SetFormat(CQelCitationFormat* format) { format_ = format; }
  // The language of the loaded data: its xml:lang, "en" when it has none.
  const unicode::ustring& Language() const { return language_; }

  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Load(const void* element) override;
  HRESULT Render(const char16_t* style, char16_t** text) override;
  HRESULT Clear() override;

  // CitationFieldSource
  const unicode::ustring* FindField(const unicode::ustring& name) const override;

 private:
  CQelCitationFormat* format_ = nullptr;
  std::map<std::u16string, unicode::ustring> fields_;
  unicode::ustring language_{u"en"};
};

}  // namespace CitationFormats
