#include "core/xml/library_setup.h"

#include <libxml/xmlerror.h>
#include <libxml/globals.h>
#include <libxslt/security.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "core/xml/xml_log.h"

namespace XmlDom {
namespace {

void StructuredErrorHandler(void* /*context*/, xmlErrorPtr error) {
  if (error == nullptr || error->message == nullptr) return;
  std::string message = error->message;
  while (!message.empty() && message.back() == '\n') message.pop_back();
  LogLibraryError(message.c_str());
}

// libxslt reports compile errors through a printf-style handler.
void GenericErrorHandler(void* /*context*/, const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  std::string message = text;
  while (!message.empty() && message.back() == '\n') message.pop_back();
  if (!message.empty()) LogLibraryError(message.c_str());
}

// Refuses every external entity and DTD: documents come from files, pages
// and the network and must never pull in local files or remote content.
xmlParserInputPtr RefuseEntity(void* /*context*/, const xmlChar* /*publicId*/, const xmlChar* /*systemId*/) {
  return nullptr;
}

void IgnoreExternalSubset(void* /*context*/, const xmlChar* /*name*/, const xmlChar* /*externalId*/,
                          const xmlChar* /*systemId*/) {}

xmlParserInputPtr RefuseExternalLoad(const char* /*url*/, const char* /*id*/, xmlParserCtxtPtr /*context*/) {
  return nullptr;
}

void SetUp() {
  xmlInitParser();
  initGenericErrorDefaultFunc(nullptr);
  xmlSetStructuredErrorFunc(nullptr, StructuredErrorHandler);
  xmlThrDefSetStructuredErrorFunc(nullptr, StructuredErrorHandler);
  xsltSetGenericErrorFunc(nullptr, GenericErrorHandler);
  // Last line of defence: nothing the model parses or transforms loads an
  // external resource, whatever path inside the libraries asks for it.
  xmlSetExternalEntityLoader(RefuseExternalLoad);
  // Stylesheets may not write files, create folders, or reach the network;
  // nor read local files (document()), which would leak them into pages.
  xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
  if (prefs != nullptr) {
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_FILE, xsltSecurityForbid);
    xsltSetDefaultSecurityPrefs(prefs);  // kept for the life of the process
  }
}

}  // namespace

void EnsureLibrarySetUp() {
  static std::once_flag once;
  std::call_once(once, SetUp);
}

void SecureParserContext(xmlParserCtxtPtr context) {
  xmlSAXHandlerPtr sax = context->sax;
  if (sax == nullptr) return;
  sax->resolveEntity = RefuseEntity;
  sax->externalSubset = IgnoreExternalSubset;
  sax->serror = StructuredErrorHandler;
  sax->initialized = XML_SAX2_MAGIC;
}

void RouteXPathErrors(xmlXPathContextPtr context) {
  context->error = StructuredErrorHandler;
  context->userData = nullptr;
}

}  // namespace XmlDom
