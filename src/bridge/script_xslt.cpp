/*
 * Connects the XSLT objects to page scripts: each class has a table whose lambdas cast the host
 * object back to that class, convert script values and call the C++ members. A page takes
 * documents and a template from the factory, assigns the template's stylesheet and asks it for a
 * processor. It then sets parameters and input on the processor, runs transform and reads output.
 * Assigning a stylesheet to a processor replaces the wrapper that holds its parameters, so
 * parameters are added after that step.
 */
#include "bridge/script_xslt.h"

#include "core/script/script_arguments.h"
#include "core/xml/xml_exception.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace {

// The cast is unchecked. It relies on self being the object whose scriptClass() gave the table,
// and only VXslTemplate returns the template table.
VXslTemplate& TemplateOf(ScriptHostObject& self) { return static_cast<VXslTemplate&>(self); }
VXslProcessor& ProcessorOf(ScriptHostObject& self) { return static_cast<VXslProcessor&>(self); }

ScriptValue DocumentValue(const std::shared_ptr<VXmlDocument>& document) {
  return document ? ScriptValue::hostObject(document) : ScriptValue::null();
}

// A document assigned by a script: none clears, anything else is refused.
std::shared_ptr<VXmlDocument> AssignedDocument(const ScriptValue& value) {
  if (value.isNull() || value.isUndefined()) return nullptr;
  // The dynamic cast yields null for a host object of another class, such as a template, so that
  // object is refused before it can be stored.
  auto document = std::dynamic_pointer_cast<VXmlDocument>(value.asHostObject());
  if (!document) throw platform::ScriptException("an XML document object is needed here");
  return document;
}

const ScriptMethod kFactoryMethods[] = {
    {"CreateDocument", 0,
     [](ScriptHostObject&, Arguments) { return ScriptValue::hostObject(std::make_shared<VXmlDocument>()); }},
    {"CreateXSLTemplate", 0,
     [](ScriptHostObject&, Arguments) { return ScriptValue::hostObject(std::make_shared<VXslTemplate>()); }},
};
const ScriptClass kFactoryClass{"VMSXML", kFactoryMethods, {}};

const ScriptMethod kTemplateMethods[] = {
    {"createProcessor", 0,
     [](ScriptHostObject& self, Arguments) {
       // The constructor copies the wrapper, so assigning the template another stylesheet later
       // does not reach processors already made.
       return ScriptValue::hostObject(std::make_shared<VXslProcessor>(TemplateOf(self).stylesheet));
     }},
};
const ScriptProperty kTemplateProperties[] = {
    {"stylesheet", [](ScriptHostObject& self) { return DocumentValue(TemplateOf(self).stylesheet); },
     [](ScriptHostObject& self, const ScriptValue& value) { TemplateOf(self).stylesheet = AssignedDocument(value); }},
};
const ScriptClass kTemplateClass{"VXslTemplate", kTemplateMethods, kTemplateProperties};

const ScriptMethod kProcessorMethods[] = {
    {"addParameter", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       // Both arguments are checked before the processor looks for its stylesheet, so a null name
       // is the failure reported even when there is no stylesheet either.
       script::CheckParameter(!arguments[0].isNull() && !arguments[0].isUndefined(), "parameterString != nil");
       script::CheckParameter(!arguments[1].isNull() && !arguments[1].isUndefined(), "valueString != nil");
       ProcessorOf(self).addParameter(script::OptionalText(arguments, 0), script::OptionalText(arguments, 1));
       return ScriptValue();
     }},
    {"transform", 0,
     [](ScriptHostObject& self, Arguments) {
       try {
         ProcessorOf(self).transform();
       } catch (const XmlDom::XmlDomException& error) {
         // Scripts get the XML error's message as a script exception. The output was reset before
         // the run, so it reads as null afterwards, not as an earlier result.
         throw platform::ScriptException(error.what());
       }
       return ScriptValue();
     }},
};
const ScriptProperty kProcessorProperties[] = {
    {"stylesheet", [](ScriptHostObject& self) { return DocumentValue(ProcessorOf(self).stylesheet()); },
     [](ScriptHostObject& self, const ScriptValue& value) { ProcessorOf(self).setStylesheet(AssignedDocument(value)); }},
    {"input", [](ScriptHostObject& self) { return DocumentValue(ProcessorOf(self).input()); },
     [](ScriptHostObject& self, const ScriptValue& value) { ProcessorOf(self).setInput(AssignedDocument(value)); }},
    {"output",
     [](ScriptHostObject& self) {
       // Null means there is no result, while a transform that produced no text gives an empty
       // string.
       const auto& output = ProcessorOf(self).output();
       return output ? ScriptValue::string(*output) : ScriptValue::null();
     }},
};
const ScriptClass kProcessorClass{"VXslProcessor", kProcessorMethods, kProcessorProperties};

}  // namespace

const ScriptClass& VMSXML::scriptClass() const { return kFactoryClass; }
const ScriptClass& VXslTemplate::scriptClass() const { return kTemplateClass; }
const ScriptClass& VXslProcessor::scriptClass() const { return kProcessorClass; }

VXslProcessor::VXslProcessor(const std::shared_ptr<VXmlDocument>& stylesheet) { setStylesheet(stylesheet); }

void VXslProcessor::setStylesheet(const std::shared_ptr<VXmlDocument>& stylesheet) {
  // A wrapper of its own: parameters set here stay with this processor.
  stylesheet_ = stylesheet ? stylesheet->copy() : nullptr;
}

void VXslProcessor::addParameter(const std::string& name, const std::string& value) {
  script::CheckParameter(stylesheet_ != nullptr, "xsltDoc != nil");
  stylesheet_->updateXslParameter(name, value);
}

void VXslProcessor::transform() {
  // Clearing comes first, so a failed check, a missing input or an exception from the transform
  // cannot leave the previous output in place.
  output_.reset();
  script::CheckParameter(stylesheet_ != nullptr, "xsltDoc != nil");
  if (!input_) return;
  output_ = input_->transformNode(*stylesheet_);
}

}  // namespace bridge
