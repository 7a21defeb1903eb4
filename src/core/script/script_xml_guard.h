// Private to the script XML objects: how their methods read node arguments
// and turn the document model's errors into script exceptions.
#pragma once

#include "core/script/script_arguments.h"
#include "core/script/script_xml.h"
#include "core/xml/xml_exception.h"

namespace script {

// Runs `body`; an error of the document model becomes a script exception
// with the model's text, so the page sees it and the tree stays as it was.
template <class Body>
platform::ScriptValue GuardDom(Body&& body) {
  try {
    return body();
  } catch (const XmlDom::XmlDomException& error) {
    throw platform::ScriptException(error.what());
  } catch (const XmlDom::InvalidCastException& error) {
    throw platform::ScriptException(error.what());
  }
}

// The node object at `index`: none fails the parameter check `condition`,
// any other value is refused with an exception.
const VXmlElement& NodeArgument(Arguments arguments, std::size_t index, const char* condition,
                                CheckSite where = CheckSite::current());

// A value that becomes text (a string, or a number's digits); none fails
// the parameter check `condition`.
std::string RequiredValueText(Arguments arguments, std::size_t index, const char* condition,
                              CheckSite where = CheckSite::current());

}  // namespace script
