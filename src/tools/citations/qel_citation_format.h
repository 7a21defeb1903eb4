// "CitationFormats.QelCitationFormat": one citation format file. It answers
// the format's descriptive data, hands out the template of a style with its
// line breaks removed, owns the template parser its renderers share, and
// opens renderers.
//
// The document is read once, by Init; an object without one (made by ProgID)
// fails every operation with E_FAIL. The collection that made it must
// outlive it, and it must outlive the renderers it opened.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/citation_formats.h"
#include "core/interfaces/utility.h"
#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

namespace CitationFormats {

class CCitationDieselParser;
class CQelCitationFormats;

class CQelCitationFormat final : public Component<CQelCitationFormat, DIQelCitationFormat, IQelCitationFormat,
                                                  IQelHasMetadata, IQelHasBaggage, IQelHasApplication, IQelHasParent>,
                                 public IQelHasApplicationImplParent,
                                 public IQelHasParentImpl {
 public:
  CQelCitationFormat();
  ~CQelCitationFormat() override;

  // Keeps the collection and the name and reads the file the collection
  // lists under the name; errors of the file and the XML layer propagate.
  void Init(CQelCitationFormats* collection, const unicode::ustring& name);
  // Init's last step, over a document already parsed (a null root fails).
  void InitWithDocument(CQelCitationFormats* collection, const unicode::ustring& name, const XmlDom::XmlElement& root);
  // The template of the style (null is the empty style): the "implementation"
  // of that style, else the first one, with every line break and the blanks
  // and tabs around it removed; empty when the document has none. Cached per
  // style.
  const unicode::ustring& GetTemplate(const char16_t* style);
  // The parser of this format's templates, made on first use.
  CCitationDieselParser& GetParser();

  // DIQelCitationFormat
  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Name(char16_t** name) override;
  HRESULT Title(const char16_t* language, char16_t** title) override;
  HRESULT SortTitle(const char16_t* language, char16_t** sortTitle) override;
  HRESULT Metadata(DIQelMetadata** metadata) override;
  HRESULT Baggage(DIQelBaggage** baggage) override;
  HRESULT OpenRenderer(DIQelCitationRenderer** renderer) override;

  // IQelCitationFormat. A document without titles gives an empty title; a
  // title without "sort-as" fails GetSortTitle.
  HRESULT GetTitle(const char16_t* language, char16_t** title) override;
  HRESULT GetSortTitle(const char16_t* language, char16_t** sortTitle) override;
  HRESULT OpenRenderer(InterfaceId iid, void** renderer) override;

  // IQelHasMetadata: the root's attributes; a missing one fails. GetVersion
  // answers "version" as seconds since 1970 (S_FALSE and 0 when it is no
  // date). GetMetadataElement answers a new handle on the first "metadata"
  // child, or null and 0.
  HRESULT GetGuid(char16_t** guid) override;
  HRESULT GetVersion(std::int32_t* time) override;
  HRESULT GetName(char16_t** name) override;
  HRESULT GetCreator(char16_t** creator) override;
  HRESULT GetOwnerName(char16_t** ownerName) override;
  HRESULT GetMetadataElement(InterfaceId iid, void** element) override;

  // IQelHasBaggage: the kind of a path (0 missing, 1 file, 2 folder, 3 a
  // network or volume location) and a path relative to a file's folder or
  // to a folder.
  HRESULT GetBaggageType(const char16_t* item, std::int32_t* kind) override;
  HRESULT GetBaggagePath(const char16_t* item, const char16_t* relativePath, char16_t** path) override;

 private:
  const XmlDom::XmlElement& Root() const;
  XmlDom::XmlElement ChooseTitle(const char16_t* language) const;
  HRESULT RootAttribute(const char* name, char16_t** out) const;

  CQelCitationFormats* collection_ = nullptr;
  unicode::ustring name_;
  XmlDom::XmlElement root_;
  std::unique_ptr<CCitationDieselParser> parser_;
  std::map<std::u16string, unicode::ustring> templates_;
};

// The template text with each run of line breaks, and the blanks and tabs
// on both sides of it, removed.
unicode::ustring JoinTemplateLines(const unicode::ustring& text);

}  // namespace CitationFormats
