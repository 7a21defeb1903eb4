// Request elements as the reporter reads them: which values a "result",
// "hit" or "term" template asks for, and the range texts that pick windows.
// Internal to the reporter.
#pragma once

#include <string>
#include <vector>

#include "core/xml/xml_dom.h"

namespace KardoRes::reporter {

// Presence and value of one attribute.
struct AskedValue {
  bool asked = false;
  std::string text;

  bool HasRange() const { return asked && !text.empty(); }
};

AskedValue ReadAsked(const XmlDom::XmlElement& element, const char* name);

struct ResultTemplate {
  AskedValue resource;
  AskedValue index;
  AskedValue rank;
  AskedValue score;
  AskedValue driverIndex;
  AskedValue article;

  explicit ResultTemplate(const XmlDom::XmlElement& element);
};

struct HitTemplate {
  AskedValue index;
  bool pos = false;
  bool termId = false;

  explicit HitTemplate(const XmlDom::XmlElement& element);
};

struct TermTemplate {
  AskedValue resource;
  AskedValue index;
  AskedValue driverIndex;
  bool type = false;

  explicit TermTemplate(const XmlDom::XmlElement& element);
};

// The counts a "results" or "terms" request asks for.
struct CountsRequest {
  AskedValue count;
  AskedValue hitCount;
  AskedValue totalCount;
  bool totalCountExact = false;

  explicit CountsRequest(const XmlDom::XmlElement& element);
};

// The child elements of a node with that name, in order, taken before any
// of them is replaced.
std::vector<XmlDom::XmlElement> ChildElements(const XmlDom::XmlNode& node, const char* name);
// The first child element of that name; null when none.
XmlDom::XmlElement FirstChildElement(const XmlDom::XmlNode& node, const char* name);
// Puts the copies where `original` stands and takes it out.
void ReplaceByCopies(XmlDom::XmlNode original, const std::vector<XmlDom::XmlNode>& copies);
void SetNumber(XmlDom::XmlElement& element, const char* name, std::uint64_t value);

}  // namespace KardoRes::reporter
