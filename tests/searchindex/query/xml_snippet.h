// Parses a snippet of XML for the query tests; the element handle keeps its
// document alive.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/xml/xml_dom.h"

namespace vestamar::test {

inline XmlDom::XmlElement ParseSnippet(std::string xml) {
  const XmlDom::XmlDocument document =
      XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
  EXPECT_FALSE(document.IsNull()) << xml;
  return document.IsNull() ? XmlDom::XmlElement() : document.GetDocumentElement();
}

}  // namespace vestamar::test
