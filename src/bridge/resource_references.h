// References and search articles of a resource for pages: `VResourceReferences`
// (Test, the hierarchy's neighbours, references to positions) and
// `VResourceSearchArticles` (a search article and hit to a position or to
// references). Each call is one call of the engine resource, opened by the
// shared engine state on first need; an engine failure, or no engine
// resource at all, is logged under "Resource" and answers the empty result.
// Main thread only.
#pragma once

#include <memory>

#include "platform/script_value.h"

namespace bridge {

class ResourceEngine;

class VResourceReferences final : public platform::ScriptHostObject {
 public:
  explicit VResourceReferences(std::shared_ptr<ResourceEngine> engine) : engine_(std::move(engine)) {}
  const platform::ScriptClass& scriptClass() const override;
  ResourceEngine& engine() const { return *engine_; }

 private:
  std::shared_ptr<ResourceEngine> engine_;
};

class VResourceSearchArticles final : public platform::ScriptHostObject {
 public:
  explicit VResourceSearchArticles(std::shared_ptr<ResourceEngine> engine) : engine_(std::move(engine)) {}
  const platform::ScriptClass& scriptClass() const override;
  ResourceEngine& engine() const { return *engine_; }

 private:
  std::shared_ptr<ResourceEngine> engine_;
};

}  // namespace bridge
