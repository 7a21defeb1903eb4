// What the resource object of a resource window asks of the front end: the
// installed resource's record, the window's controller, its displays and
// text ranges, the citation formats and the data type manager's rendering.
// The front end implements them; tests give small fakes. None of them is
// owned by the resource object unless a call hands out a unique_ptr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/unicode/ustring.h"

class WindowResource;
class CTitle;

namespace XmlDom {
class XmlDocument;
class XmlElement;
}  // namespace XmlDom

namespace resource_window {

// The front end's record of an installed resource.
class InstalledResource {
 public:
  virtual ~InstalledResource() = default;
  // The resource's version text (an ISO 8601 date-time as a rule).
  virtual std::string version() const = 0;
  // The resource's metadata, parsed; null when it has none.
  virtual const XmlDom::XmlDocument* metadataDocument() const = 0;
};

// The records of the installed resources.
class ResourceManager {
 public:
  virtual ~ResourceManager() = default;
  // Null for an unknown ID.
  virtual const InstalledResource* resourceForResourceID(const std::string& resourceID) = 0;
};

// The window that built the resource object.
class Controller {
 public:
  virtual ~Controller() = default;
  virtual std::string resourceID() const = 0;
};

// A display of the window.
class Display {
 public:
  virtual ~Display() = default;
  // Gives the display its resource; the display makes its window over the
  // resource's title.
  virtual void AttachResource(::WindowResource* resource, bool popup) = 0;
};

// A text range of the window over the resource and its title.
class TextRange {
 public:
  virtual ~TextRange() = default;
  virtual void GetStart(std::uint32_t& article, std::int32_t& offset, std::int32_t& length) const = 0;
  // True when the text is a position string or a saved range of this
  // resource, and the range now spans it.
  virtual bool SetFromString(const char16_t* text) = 0;
  // 0 on success.
  virtual int SetFromPosition(const char16_t* position) = 0;
  // Moves an end point (kTextRangeStart, else the end) by `count` units in the mode of the
  // range's moves; 0 on success, the units moved in `moved`.
  virtual int MoveRangeEndPoint(std::int32_t endPoint, const char16_t* unit, std::int32_t mode, std::int32_t count,
                                std::int32_t* moved) = 0;
  virtual unicode::ustring GetPositionString() const = 0;
};

// The part of the resource object that makes the window's text ranges.
class TextRanges {
 public:
  virtual ~TextRanges() = default;
  // The resource and title on which later ranges are made.
  virtual void Attach(::WindowResource* resource, CTitle* title) = 0;
  // Null before Attach.
  virtual std::unique_ptr<TextRange> CreateTextRange() = 0;
};

// Renders citation data in one citation format.
class CitationRenderer {
 public:
  virtual ~CitationRenderer() = default;
  // The citation data: a "citation-data" element.
  virtual void load(const XmlDom::XmlElement& element) = 0;
  // None when it renders nothing.
  virtual std::optional<std::string> render(const std::string& argument) = 0;
};

class CitationFormat {
 public:
  virtual ~CitationFormat() = default;
  // Null when the format has no renderer.
  virtual std::unique_ptr<CitationRenderer> openRenderer() = 0;
};

// The installed citation formats; the formats stay theirs.
class CitationFormats {
 public:
  virtual ~CitationFormats() = default;
  // Null for an unknown name or an index past the end.
  virtual CitationFormat* formatForString(const std::string& name) = 0;
  virtual CitationFormat* formatAtIndex(std::size_t index) = 0;
};

// The data type manager's rendering of a reference.
class ReferenceRenderer {
 public:
  virtual ~ReferenceRenderer() = default;
  // Empty when the reference does not render.
  virtual unicode::ustring RenderDataTypeReference(const unicode::ustring& reference, const std::string& language,
                                                   const std::string& style) = 0;
};

}  // namespace resource_window
