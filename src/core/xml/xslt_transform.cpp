#include <libxslt/security.h>
#include <libxslt/variables.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include "core/xml/document_record.h"
#include "core/xml/library_setup.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_handles.h"

namespace XmlDom {

XmlString XmlDocument::TransformNode(const XmlDocument& stylesheet, const char** parameters,
                                     XsltParameterValues values) const {
  if (node_ == nullptr) ThrowDomError("", kInvalidStateError);
  if (stylesheet.IsNull()) return {};
  EnsureLibrarySetUp();
  // The compiled stylesheet owns (and changes) the document it is built from,
  // so it is built from a copy: the caller's handles stay valid.
  XmlDocHandle source(xmlCopyDoc(stylesheet.document(), 1));
  if (!source) return {};
  const XsltStylesheetHandle compiled(xsltParseStylesheetDoc(source.get()));
  if (!compiled) return {};  // the source is taken over only when compiling succeeds
  source.release();
  const XsltTransformContextHandle context(xsltNewTransformContext(compiled.get(), document()));
  if (!context) return {};
  if (xsltSecurityPrefsPtr prefs = xsltGetDefaultSecurityPrefs()) {
    if (xsltSetCtxtSecurityPrefs(prefs, context.get()) != 0) return {};
  } else {
    return {};  // never run a stylesheet without its restrictions
  }
  if (values == XsltParameterValues::Text && parameters != nullptr) {
    // Each value becomes a string of its own: nothing in it is read as XPath.
    if (xsltQuoteUserParams(context.get(), parameters) != 0) return {};
    parameters = nullptr;
  }
  const XmlDocHandle result(
      xsltApplyStylesheetUser(compiled.get(), document(), parameters, nullptr, nullptr, context.get()));
  if (!result || context->state != XSLT_STATE_OK) return {};
  xmlChar* saved = nullptr;
  int length = 0;
  const int status = xsltSaveResultToString(&saved, &length, result.get(), compiled.get());
  XmlCharsHandle text(saved);
  if (status != 0) return {};
  if (!text) return XmlString::Copy("");
  return XmlString::Adopt(text.release());
}

}  // namespace XmlDom
