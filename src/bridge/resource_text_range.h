// A page's text range (`VResourceTextRange`): one engine range of a
// resource, moved by units, compared and copied by end points, read in an
// output format and split into its elements (`VResourceTextElements`,
// `VResourceTextElement`). Every operation goes to the engine resource that
// made the range; the wrapper keeps that resource open (after the resource
// object's Close too) and its resource object alive.
//
// Engine failures are logged (facility "Resource") and answer the empty
// result; ranges of two resources cannot be compared, so such a comparison
// counts as equal. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/bridge.h"

struct IUnknown;

namespace KardoRes {
class CKardoResource;
}

namespace bridge {

class VResourceImpl;

class VResourceTextRange final : public TextRangeObject {
 public:
  // Takes over one reference of `range`, an engine range of `engine`.
  // `parent` may be null (a resource object nobody shares).
  VResourceTextRange(std::shared_ptr<VResourceImpl> parent, std::shared_ptr<KardoRes::CKardoResource> engine,
                     IUnknown* range);
  ~VResourceTextRange() override;
  VResourceTextRange(const VResourceTextRange&) = delete;
  VResourceTextRange& operator=(const VResourceTextRange&) = delete;

  const platform::ScriptClass& scriptClass() const override;

  // The engine range of a range a page handed back, or null when the value
  // is no range.
  static VResourceTextRange* from(const platform::ScriptValue& value);

  IUnknown* wrappedTextRange() const { return range_; }
  const std::shared_ptr<KardoRes::CKardoResource>& engine() const { return engine_; }
  const std::shared_ptr<VResourceImpl>& parent() const { return parent_; }

  // TextRangeObject
  std::shared_ptr<ResourceObject> parentResource() const override;
  std::vector<Element> getElements(const std::string* options) override;
  std::string text(const std::string& format) override;

  // The operations of pages; units go to the engine unchanged.
  bool startOf(const std::string& unit, bool extend);
  void endOf(const std::string& unit, bool extend);
  bool expand(const std::string& unit);
  std::int32_t collapse(bool start);
  std::int32_t moveStart(const std::string& unit, std::int32_t count);
  std::int32_t moveEnd(const std::string& unit, std::int32_t count);
  // `type` one of the script constants (1 start to start, 2 start to end,
  // 4 end to start, 8 end to end).
  std::int32_t compareEndPoints(std::int32_t type, VResourceTextRange& other);
  void setEndPoint(std::int32_t type, VResourceTextRange& other);
  bool isEmpty();
  std::int32_t move(const std::string& unit);
  bool isEqualTo(VResourceTextRange& other);
  bool inRange(VResourceTextRange& other);
  // A new range over the next unit; null at the last one.
  std::shared_ptr<VResourceTextRange> next(const std::string& unit);
  std::shared_ptr<VResourceTextRange> duplicate();
  std::string fields();

 private:
  // The engine's move; false (and the message logged) on failure.
  bool moveEndPoint(std::int32_t endPoint, const std::string* unit, std::int32_t kind, std::int32_t count,
                    std::int32_t& moved, const char* failure);
  // The unit position code of an end, or 0 (the message logged).
  std::int32_t unitPosition(std::int32_t endPoint, const std::string& unit, const char* failure);
  // The engine's comparison, 0 (the message logged) when it fails.
  std::int32_t compare(VResourceTextRange& other, std::uint32_t which, const char* failure);

  std::shared_ptr<VResourceImpl> parent_;
  std::shared_ptr<KardoRes::CKardoResource> engine_;
  IUnknown* range_;  // released before the engine resource goes
};

class VResourceTextElement final : public platform::ScriptHostObject {
 public:
  VResourceTextElement(std::string reference, std::shared_ptr<VResourceTextRange> range, std::string fields)
      : reference_(std::move(reference)), range_(std::move(range)), fields_(std::move(fields)) {}
  const platform::ScriptClass& scriptClass() const override;

  const std::string& reference() const { return reference_; }
  const std::shared_ptr<VResourceTextRange>& range() const { return range_; }
  const std::string& fields() const { return fields_; }

 private:
  std::string reference_;
  std::shared_ptr<VResourceTextRange> range_;
  std::string fields_;
};

class VResourceTextElements final : public platform::ScriptHostObject {
 public:
  explicit VResourceTextElements(std::vector<std::shared_ptr<VResourceTextElement>> elements)
      : elements_(std::move(elements)) {}
  const platform::ScriptClass& scriptClass() const override;

  std::size_t count() const { return elements_.size(); }
  // Fails its parameter check outside [0, count).
  const std::shared_ptr<VResourceTextElement>& item(std::int32_t index) const;

 private:
  std::vector<std::shared_ptr<VResourceTextElement>> elements_;
};

}  // namespace bridge
