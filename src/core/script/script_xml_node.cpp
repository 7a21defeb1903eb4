/*
 * Exposes XML nodes and node lists to scripts. The table entries cast the host object to
 * VXmlElement or VXmlNodeList, check their arguments and call the document model on the wrapped
 * node. Nodes and selections go back through NodeValue and Selection, which make a new wrapper
 * each time, so script objects are handles onto a shared tree and do not stand for node identity.
 * A VXmlElement may hold other kinds of node than elements, so element-only operations go through
 * ElementFor or xmlElement first.
 */
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_xml.h"
#include "core/script/script_xml_guard.h"

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace {

constexpr int kElementNode = 1;

// A null string reads as empty; a caller that must tell the two apart tests IsNull first, as
// elementText does.
std::string Text(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : std::string(text.chars()); }

// Borrows the string's buffer, so the result is valid only while that string lives unchanged.
const XmlDom::XChar* XText(const std::string& text) { return reinterpret_cast<const XmlDom::XChar*>(text.c_str()); }

VXmlElement& NodeOf(ScriptHostObject& self) { return static_cast<VXmlElement&>(self); }
VXmlNodeList& ListOf(ScriptHostObject& self) { return static_cast<VXmlNodeList&>(self); }

// The DOM numbers: an HTML document counts as a document, a DTD as a
// document type.
int DomNodeType(const XmlDom::XmlNode& node) {
  const int type = node.GetNodeType();
  if (type == 13) return 9;
  if (type == 14) return 10;
  return type;
}

// The element a script's element-only operation works on; any other kind of
// node is refused.
XmlDom::XmlElement ElementFor(ScriptHostObject& self, const char* operation) {
  // The operation name goes into the message: getAttribute on a text node reports "getAttribute
  // needs an element, not node type 3".
  XmlDom::XmlElement element = NodeOf(self).xmlElement();
  if (element.IsNull()) {
    throw platform::ScriptException(std::string(operation) + " needs an element, not node type " +
                                    std::to_string(DomNodeType(NodeOf(self).xmlNode())));
  }
  return element;
}

ScriptValue Selection(const XmlDom::XmlNode& node, const std::string& expression) {
  return ScriptValue::hostObject(std::make_shared<VXmlNodeList>(node.SelectNodes(XText(expression))));
}

const ScriptMethod kElementMethods[] = {
    {"getAttribute", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& name = script::RequiredText(arguments, 0, "attributeString != nil");
       // Called for its refusal alone: attribute answers an empty string for a node that is not an
       // element, which a script could not tell from an empty attribute.
       ElementFor(self, "getAttribute");
       return ScriptValue::string(NodeOf(self).attribute(name));
     }},
    {"hasAttribute", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& name = script::RequiredText(arguments, 0, "attributeString != nil");
       // The local name after a prefix, in any namespace.
       const std::size_t colon = name.find(':');
       // Cuts at the first colon, so "x:id" is looked up as "id". This differs from getAttribute,
       // which resolves the prefix to one namespace.
       const std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
       return ScriptValue::boolean(ElementFor(self, "hasAttribute").HasAttribute(XText(local)));
     }},
    {"setAttribute", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& name = script::RequiredText(arguments, 0, "attributeString != nil");
       const std::string value = script::RequiredValueText(arguments, 1, "valueString != nil");
       ElementFor(self, "setAttribute").SetAttribute(XText(name), XText(value));
       return ScriptValue();
     }},
    {"removeAttribute", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& name = script::RequiredText(arguments, 0, "attributeString != nil");
       ElementFor(self, "removeAttribute").RemoveAttribute(XText(name));
       return ScriptValue();
     }},
    {"selectNodes", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return Selection(NodeOf(self).xmlNode(), script::RequiredText(arguments, 0, "queryString != nil"));
     }},
    // Children only: the name is the expression itself.
    {"getElementsByTagName", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return Selection(NodeOf(self).xmlNode(), script::RequiredText(arguments, 0, "queryString != nil"));
     }},
    {"selectSingleNode", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& expression = script::RequiredText(arguments, 0, "queryString != nil");
       return script::NodeValue(NodeOf(self).xmlNode().SelectSingleNode(XText(expression)));
     }},
    {"appendChild", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const VXmlElement& child = script::NodeArgument(arguments, 0, "child != nil");
       return script::GuardDom([&] {
         XmlDom::XmlNode parent = NodeOf(self).xmlNode();
         parent.AppendChild(child.xmlNode());
         // Returns the very value passed in, so the script gets its own object back and not a
         // second wrapper for the same node.
         return arguments[0];
       });
     }},
    {"insertBefore", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const VXmlElement& node = script::NodeArgument(arguments, 0, "newNode != nil");
       XmlDom::XmlNode parent = NodeOf(self).xmlNode();
       // With no reference node the new one goes last. The element-only rule below does not apply
       // on this path.
       if (arguments[1].isUndefined() || arguments[1].isNull()) {
         return script::GuardDom([&] {
           parent.AppendChild(node.xmlNode());
           return ScriptValue();
         });
       }
       const VXmlElement& reference = script::NodeArgument(arguments, 1, "referenceNode != nil");
       // Tested before the tree is touched, so a refusal changes nothing. The new node, the
       // reference and the parent must all be elements.
       if (node.xmlElement().IsNull() || reference.xmlElement().IsNull() || parent.GetNodeType() != kElementNode) {
         throw platform::ScriptException("insertBefore before a node takes elements only");
       }
       return script::GuardDom([&] {
         parent.InsertBefore(node.xmlNode(), reference.xmlNode());
         return ScriptValue();
       });
     }},
    {"isSameElementAs", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const VXmlElement& other = script::NodeArgument(arguments, 0, "compareElement != nil");
       // Compares the underlying nodes, because reading the same node twice, for instance through
       // firstChild, gives two different wrapper objects.
       return ScriptValue::boolean(NodeOf(self).xmlNode().IsSameNode(other.xmlNode()));
     }},
};
const ScriptProperty kElementProperties[] = {
    {"parentNode", [](ScriptHostObject& self) { return script::NodeValue(NodeOf(self).xmlNode().GetParentNode()); }},
    {"text", [](ScriptHostObject& self) { return ScriptValue::string(NodeOf(self).elementText()); },
     [](ScriptHostObject& self, const ScriptValue& value) {
       // A setter gets a bare value while RequiredValueText reads an argument list, so the value
       // is wrapped in a list of one. Assigning null or undefined fails the check; assigning 5
       // sets the text "5".
       const ScriptValue one[] = {value};
       NodeOf(self).setElementText(script::RequiredValueText(one, 0, "newText != nil"));
     }},
    {"xml", [](ScriptHostObject& self) { return ScriptValue::string(NodeOf(self).description()); }},
    {"childNodes",
     [](ScriptHostObject& self) {
       return ScriptValue::hostObject(std::make_shared<VXmlNodeList>(NodeOf(self).xmlNode().GetChildNodes()));
     }},
    {"ownerDocument",
     [](ScriptHostObject& self) {
       return ScriptValue::hostObject(std::make_shared<VXmlDocument>(NodeOf(self).xmlNode().GetOwnerDocument()));
     }},
    {"previousSibling",
     [](ScriptHostObject& self) { return script::NodeValue(NodeOf(self).xmlNode().GetPreviousSibling()); }},
    {"nextSibling", [](ScriptHostObject& self) { return script::NodeValue(NodeOf(self).xmlNode().GetNextSibling()); }},
    {"nodeType", [](ScriptHostObject& self) { return ScriptValue::number(DomNodeType(NodeOf(self).xmlNode())); }},
    {"tagName", [](ScriptHostObject& self) { return ScriptValue::string(Text(NodeOf(self).xmlNode().GetNodeName())); }},
    {"firstChild", [](ScriptHostObject& self) { return script::NodeValue(NodeOf(self).xmlNode().GetFirstChild()); }},
};
const ScriptClass kElementClass{"VXmlElement", kElementMethods, kElementProperties};

const ScriptMethod kListMethods[] = {
    {"item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::int32_t index = script::IntegerArgument(arguments[0]);
       // Must come before the cast, where -1 would turn into a huge unsigned index.
       script::CheckParameter(index >= 0, "index >= 0");
       return script::NodeValue(ListOf(self).item(static_cast<unsigned long>(index)));
     }},
    {"nextNode", 0, [](ScriptHostObject& self, Arguments) { return script::NodeValue(ListOf(self).nextNode()); }},
    {"reset", 0,
     [](ScriptHostObject& self, Arguments) {
       ListOf(self).reset();
       return ScriptValue();
     }},
};
const ScriptProperty kListProperties[] = {
    {"length", [](ScriptHostObject& self) { return ScriptValue::number(ListOf(self).length()); }},
};
const ScriptClass kListClass{"VXmlNodeList", kListMethods, kListProperties};

}  // namespace

namespace script {

// Lets callers pass on whatever the model returns: a null node, as for a missing sibling, becomes
// script null, so no wrapper made here holds a null node. The script value shares ownership of the
// new wrapper.
ScriptValue NodeValue(const XmlDom::XmlNode& node) {
  if (node.IsNull()) return ScriptValue::null();
  return ScriptValue::hostObject(std::make_shared<VXmlElement>(node));
}

// Keeps two failures apart: null or undefined fails the parameter check under the caller's
// condition and site, while a value of another type, such as a string, throws a script exception.
// The reference points to the object held by the argument, so it must not outlive that value.
const VXmlElement& NodeArgument(Arguments arguments, std::size_t index, const char* condition,
                                CheckSite where) {
  const ScriptValue& value = arguments[index];
  CheckParameter(!value.isNull() && !value.isUndefined(), condition, where);
  const auto* node = value.hostObjectAs<VXmlElement>();
  if (node == nullptr) throw platform::ScriptException(std::string("not an XML node object: ") + condition);
  return *node;
}

std::string RequiredValueText(Arguments arguments, std::size_t index, const char* condition,
                              CheckSite where) {
  // The size test comes first so that arguments[index] is not read past the end of a short list.
  CheckParameter(index < arguments.size() && !arguments[index].isNull() && !arguments[index].isUndefined(), condition,
                 where);
  return OptionalText(arguments, index);
}

}  // namespace script

const ScriptClass& VXmlElement::scriptClass() const { return kElementClass; }
const ScriptClass& VXmlNodeList::scriptClass() const { return kListClass; }

std::string VXmlElement::description() const { return Text(node_.GetXml()); }

// The type is tested before the conversion, so other kinds of node give an empty handle, which
// callers detect with IsNull.
XmlDom::XmlElement VXmlElement::xmlElement() const {
  if (node_.GetNodeType() != kElementNode) return {};
  return XmlDom::XmlElement(node_);
}

// Null and empty text both return "", but only null is logged, and only when warnings are enabled.
std::string VXmlElement::elementText() const {
  const XmlDom::XmlString text = node_.GetText();
  if (text.IsNull()) {
    if (LogLevelEnabled(kLogWarning)) {
      LogMessage(kLogWarning, "VXmlElement",
                 "Result of elementText method is nil. Now changing to empty string, but this may break old "
                 "assumptions. Beware.");
    }
    return {};
  }
  return Text(text);
}

void VXmlElement::setElementText(const std::string& text) { node_.SetText(XText(text)); }

// A name without a colon is looked up as it is; "x:id" splits into prefix "x" and local name "id".
// A node that is not an element and a null answer from the model both give "", so an empty result
// does not tell whether the attribute exists.
std::string VXmlElement::attribute(const std::string& name) const {
  const XmlDom::XmlElement element = xmlElement();
  if (element.IsNull()) return {};
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) return Text(element.GetAttribute(XText(name)));
  // A prefix resolves through the document's registered namespaces.
  const std::string prefix = name.substr(0, colon);
  const std::string local = name.substr(colon + 1);
  const XmlDom::XmlString uri = node_.LookupNamespace(XText(prefix));
  return Text(element.GetAttributeNS(uri.c_str(), XText(local)));
}

// A child that is not an element, such as a text node, is refused before the tree is touched.
void VXmlElement::removeChild(const VXmlElement& child) {
  if (child.xmlElement().IsNull()) throw platform::ScriptException("removeChild takes an element");
  node_.RemoveChild(child.xmlNode());
}
