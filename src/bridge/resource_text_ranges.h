// The range factory of a page's resource object (`VResourceTextRanges`,
// its `TextRanges`) with the end-point constants (`VResourceDriverConstants`),
// the saved string form of ranges and the cross-reference search; and the
// position describer (`VResourcePositions`, its `Positions`).
//
// Both keep the engine state they read (not the resource object), so one a
// page still holds after Close stays usable; ranges they make belong to the
// resource object while it lives. Engine failures are logged (facility
// "Resource") and answer null or "". Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "platform/script_value.h"

struct IUnknown;

namespace KardoRes {
class CKardoResource;
}

namespace bridge {

class ResourceEngine;
class VResourceImpl;
class VResourceTextRange;

// A script range over an engine range `made` of `engine` (taken over); null
// (and `made` freed) when `made` is no engine text range.
std::shared_ptr<VResourceTextRange> WrapEngineRange(const std::shared_ptr<VResourceImpl>& parent,
                                                    const std::shared_ptr<KardoRes::CKardoResource>& engine,
                                                    IUnknown* made);

class VResourceDriverConstants final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
};

class VResourceTextRanges final : public platform::ScriptHostObject {
 public:
  VResourceTextRanges(std::weak_ptr<VResourceImpl> parent, std::shared_ptr<ResourceEngine> engine)
      : parent_(std::move(parent)), engine_(std::move(engine)) {}
  const platform::ScriptClass& scriptClass() const override;

  const std::shared_ptr<VResourceDriverConstants>& constants();

  std::shared_ptr<VResourceTextRange> createRangeFromPosition(const std::string& position);
  std::shared_ptr<VResourceTextRange> createRangeFromReference(const std::string& reference);
  std::shared_ptr<VResourceTextRange> createRangeFromSearchArticle(const std::string& article,
                                                                   const std::string& hit);
  std::shared_ptr<VResourceTextRange> loadRangeFromString(const std::string& saved);
  std::string saveRangeToString(VResourceTextRange& range);
  std::string convertRangeToPosition(VResourceTextRange& range);
  std::string convertRangeToReference(VResourceTextRange& range, const std::string& dataType);
  // The positions ("HVR-AOL:" article "." offset ".0") of the articles of
  // this resource that the search agent finds for the reference; none
  // without a search agent. A text or topic reference without "." fails
  // its assertion (a platform::ScriptException).
  std::vector<std::string> findCrossReferenceRanges(const std::string& reference, const std::string& options);

 private:
  // The engine resource, shared, or null (its opening logged).
  std::shared_ptr<KardoRes::CKardoResource> engine();

  std::weak_ptr<VResourceImpl> parent_;
  std::shared_ptr<ResourceEngine> engine_;
  std::shared_ptr<VResourceDriverConstants> constants_;
};

// The query document of a cross-reference search of the resource: a
// "term" (id "auto1") for the reference, the options "match", "similar"
// and "field" (a parameter string), built node by node so no text given
// can add markup. Throws platform::ScriptException for a text or topic
// reference without ".".
XmlDom::XmlDocument CrossReferenceQuery(const std::string& resourceID, const std::string& reference,
                                        const std::string& options);

class VResourcePositions final : public platform::ScriptHostObject {
 public:
  explicit VResourcePositions(std::shared_ptr<ResourceEngine> engine) : engine_(std::move(engine)) {}
  const platform::ScriptClass& scriptClass() const override;

  // The engine's words for the position; "" (logged) when it has none.
  std::string describe(const std::string& position);

 private:
  std::shared_ptr<ResourceEngine> engine_;
};

}  // namespace bridge
