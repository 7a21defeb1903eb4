#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

#include "core/xml/document_record.h"
#include "core/xml/library_setup.h"
#include "core/xml/xml_dom.h"

namespace XmlDom {
namespace {

struct StylesheetDeleter {
  void operator()(xsltStylesheetPtr stylesheet) const noexcept { xsltFreeStylesheet(stylesheet); }
};
struct TransformContextDeleter {
  void operator()(xsltTransformContextPtr context) const noexcept { xsltFreeTransformContext(context); }
};

}  // namespace

XmlString XmlDocument::TransformNode(const XmlDocument& stylesheet, const char** parameters) const {
  if (node_ == nullptr) ThrowDomError("", kInvalidStateError);
  if (stylesheet.IsNull()) return {};
  EnsureLibrarySetUp();
  // The compiled stylesheet owns (and changes) the document it is built from,
  // so it is built from a copy: the caller's handles stay valid.
  xmlDocPtr source = xmlCopyDoc(stylesheet.document(), 1);
  if (source == nullptr) return {};
  std::unique_ptr<xsltStylesheet, StylesheetDeleter> compiled(xsltParseStylesheetDoc(source));
  if (!compiled) {
    xmlFreeDoc(source);  // not taken over when compiling fails
    return {};
  }
  std::unique_ptr<xsltTransformContext, TransformContextDeleter> context(
      xsltNewTransformContext(compiled.get(), document()));
  if (!context) return {};
  if (xsltSecurityPrefsPtr prefs = xsltGetDefaultSecurityPrefs()) {
    if (xsltSetCtxtSecurityPrefs(prefs, context.get()) != 0) return {};
  } else {
    return {};  // never run a stylesheet without its restrictions
  }
  xmlDocPtr result = xsltApplyStylesheetUser(compiled.get(), document(), parameters, nullptr, nullptr, context.get());
  if (result == nullptr) return {};
  if (context->state != XSLT_STATE_OK || !AttachRecord(result)) {
    if (context->state != XSLT_STATE_OK) xmlFreeDoc(result);
    return {};
  }
  XmlDocument resultHandle = detail::Access::Document(result);
  xmlChar* text = nullptr;
  int length = 0;
  if (xsltSaveResultToString(&text, &length, result, compiled.get()) != 0) {
    xmlFree(text);
    return {};
  }
  if (text == nullptr) return XmlString::Copy("");
  return XmlString::Adopt(text);
}

}  // namespace XmlDom
