// A page's handle on one catalogue resource (`VResourceImpl`): its ID,
// version and metadata element, its table of contents, references and
// search articles. The two engine views of the file open only when first
// needed: the title for the contents, the engine resource (opened by ID
// through a resource driver of its own, whose parent is the shared
// librarian) for the rest. A view that does not open is logged and tried
// again at the next need. Close drops both views and the sub-objects; they
// are made again on demand.
//
// Sub-objects keep alive what they read, so one a page still holds after
// Close, or after the resource object went, stays usable. An object made on
// one thread is used only there; the shell scores references through it on
// WordLink's thread with objects of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frontend/bridge.h"
#include "frontend/shell.h"

namespace KardoRes {
class CKardoResource;
}

namespace bridge {

struct OpenedTitle;
class ResourceEngine;
class VResourceContents;
class VResourcePositions;
class VResourceReferences;
class VResourceSearchArticles;
class VResourceTextRanges;

class VResourceImpl final : public ResourceObject, public std::enable_shared_from_this<VResourceImpl> {
 public:
  // `resource` is the catalogue entry; null is a programming error.
  explicit VResourceImpl(shell::ResourceRef resource);
  ~VResourceImpl() override;
  VResourceImpl(const VResourceImpl&) = delete;
  VResourceImpl& operator=(const VResourceImpl&) = delete;

  const platform::ScriptClass& scriptClass() const override;

  const shell::Resource& resource() const { return *m_resource; }
  // The opened title, or null when it cannot be opened.
  std::shared_ptr<OpenedTitle> titleObject();
  // The engine resource, or null when it cannot be opened.
  KardoRes::CKardoResource* comResource();
  // The engine's score of the reference (flags 0); 0 without an engine
  // resource.
  std::int32_t scoreReference(const std::string& reference, std::int32_t minimum) override;
  // The position in words, as the engine describes it; "" (logged) when it
  // cannot.
  std::string describePosition(const std::string& position);
  void close();

  const std::shared_ptr<VResourceContents>& contents();
  const std::shared_ptr<VResourceReferences>& references();
  const std::shared_ptr<VResourceSearchArticles>& articles();
  // Ranges made while the object is shared belong to it.
  const std::shared_ptr<VResourceTextRanges>& ranges();
  const std::shared_ptr<VResourcePositions>& positions();

  std::shared_ptr<TextRangeObject> loadRangeFromString(const std::string& saved) override;
  std::shared_ptr<TextRangeObject> createRangeFromPosition(const std::string& position) override;
  // "" for a range of another kind than this bridge's.
  std::string saveRangeToString(TextRangeObject& range) override;
  std::string convertRangeToPosition(TextRangeObject& range) override;

 private:
  // The engine state shared with the sub-objects, made on first need.
  const std::shared_ptr<ResourceEngine>& engine();

  shell::ResourceRef m_resource;
  std::shared_ptr<VResourceContents> contents_;
  std::shared_ptr<VResourceSearchArticles> articles_;
  std::shared_ptr<VResourceReferences> references_;
  std::shared_ptr<VResourceTextRanges> ranges_;
  std::shared_ptr<VResourcePositions> positions_;
  std::shared_ptr<OpenedTitle> m_title;
  std::shared_ptr<ResourceEngine> engine_;
};

}  // namespace bridge
