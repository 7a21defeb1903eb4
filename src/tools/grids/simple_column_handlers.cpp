// The handlers with one value per hit (TermID aside): resource, search
// article, search hit, term ids, text range and reference.
#include <algorithm>
#include <memory>
#include <set>

#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/utility.h"
#include "core/unicode/wide_text.h"
#include "library/common_components.h"
#include "tools/grids/column_handlers.h"
#include "tools/grids/resource_metadata.h"

namespace LibraryTools {
namespace {



}  // namespace

ResourceColumnHandler::ResourceColumnHandler() { slots_ = {&id_, &title_}; }

bool ResourceColumnHandler::Init(ColumnHandlerContext& context) {
  ColumnHandler::Init(context);
  bool claimed = Claim(context, u"ResourceID", ColumnKind::HashedString, id_);
  claimed = Claim(context, u"ResourceTitle", ColumnKind::SortedString, title_) || claimed;
  if (claimed) context.SetNeeds(kNeedResourceId);
  return claimed;
}

void ResourceColumnHandler::BeginResource(const HitInfo& hit) {
  if (id_.IsClaimed()) id_.Set(hit.resourceId);
  if (!title_.IsClaimed()) return;
  IQelLibrarian* librarian = Services().librarian != nullptr ? Services().librarian : GetLibrarian();
  WideStrArrayHolder title;
  WideStrArrayHolder sortTitle;
  if (librarian != nullptr) librarian->GetResourceTitles(hit.resourceId, title.receive(), sortTitle.receive());
  title_.Set(title.get(), sortTitle.get());
}

SearchArticleColumnHandler::SearchArticleColumnHandler() { slots_ = {&article_, &position_}; }

bool SearchArticleColumnHandler::Init(ColumnHandlerContext& context) {
  ColumnHandler::Init(context);
  bool claimed = Claim(context, u"SearchArticle", ColumnKind::HashedString, article_);
  claimed = Claim(context, u"SearchArticlePosition", ColumnKind::String, position_) || claimed;
  if (claimed) context.SetNeeds(kNeedArticle);
  // The position comes from the resource's converter, taken in BeginResource.
  if (position_.IsClaimed()) context.SetNeeds(kNeedResource);
  return claimed;
}

void SearchArticleColumnHandler::BeginResource(const HitInfo& hit) {
  convert_ = ResourceInterface<IQelResourceSearchArticleConvert>(hit.resource);
}

void SearchArticleColumnHandler::BeginArticle(const HitInfo& hit) {
  if (article_.IsClaimed()) article_.Set(hit.article);
  if (!position_.IsClaimed()) return;
  WideStrArrayHolder position;
  if (convert_ != nullptr) convert_->ConvertSearchArticleToPosition(hit.article, nullptr, 0, position.receive());
  position_.Set(position.get());
}

SearchHitColumnHandler::SearchHitColumnHandler() { slots_ = {&hit_, &position_}; }

bool SearchHitColumnHandler::Init(ColumnHandlerContext& context) {
  ColumnHandler::Init(context);
  bool claimed = Claim(context, u"SearchHit", ColumnKind::String, hit_);
  claimed = Claim(context, u"SearchHitPosition", ColumnKind::String, position_) || claimed;
  if (claimed) context.SetNeeds(kNeedArticle | kNeedHit);
  if (position_.IsClaimed()) context.SetNeeds(kNeedResource);
  return claimed;
}

void SearchHitColumnHandler::BeginResource(const HitInfo& hit) {
  convert_ = ResourceInterface<IQelResourceSearchArticleConvert>(hit.resource);
}

void SearchHitColumnHandler::ProcessHit(const HitInfo& hit) {
  if (hit_.IsClaimed()) hit_.Set(hit.hit);
  if (!position_.IsClaimed()) return;
  WideStrArrayHolder position;
  if (convert_ != nullptr) convert_->ConvertSearchArticleToPosition(hit.article, hit.hit, 0, position.receive());
  position_.Set(position.get());
}

std::vector<std::u16string_view> SplitTokens(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> pieces;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == separator) {
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find(separator, at), text.size());
    pieces.push_back(text.substr(at, end - at));
    at = end;
  }
  return pieces;
}

std::vector<std::u16string_view> SplitTermIds(std::u16string_view token) { return SplitTokens(token, u' '); }

TermIDColumnHandler::TermIDColumnHandler() { slots_ = {&ids_, &id_}; }

bool TermIDColumnHandler::Init(ColumnHandlerContext& context) {
  ColumnHandler::Init(context);
  bool claimed = Claim(context, u"TermIDs", ColumnKind::HashedString, ids_);
  claimed = Claim(context, u"TermID", ColumnKind::HashedString, id_) || claimed;
  if (claimed) context.SetNeeds(kNeedTermIds);
  return claimed;
}

void TermIDColumnHandler::ProcessHit(const HitInfo& hit) {
  if (ids_.IsClaimed()) ids_.Set(hit.termIds);
  if (!id_.IsClaimed()) return;
  id_.values.clear();
  for (const std::u16string_view piece : SplitTermIds(WideStrView(hit.termIds))) {
    id_.Add(unicode::ustring().append(piece).c_str());
  }
  if (id_.values.empty()) id_.Add(u"");
}

std::size_t TermIDColumnHandler::GetValueCount() const {
  return id_.IsClaimed() ? id_.values.size() : 1;
}

TextRangeColumnHandler::TextRangeColumnHandler() { slots_ = {&range_, &surface_, &surfaceWord_}; }

bool TextRangeColumnHandler::Init(ColumnHandlerContext& context) {
  ColumnHandler::Init(context);
  bool claimed = Claim(context, u"TextRange", ColumnKind::String, range_);
  claimed = Claim(context, u"Surface", ColumnKind::SortedString, surface_) || claimed;
  claimed = Claim(context, u"SurfaceWord", ColumnKind::SortedString, surfaceWord_) || claimed;
  if (claimed) context.SetNeeds(kNeedResource | kNeedTextRange);
  return claimed;
}

void TextRangeColumnHandler::BeginResource(const HitInfo& hit) {
  persist_ = ResourceInterface<IQelResourceTextRangePersist>(hit.resource);
  text_ = ResourceInterface<IQelResourceTextRangeText>(hit.resource);
}

void TextRangeColumnHandler::ProcessHit(const HitInfo& hit) {
  if (range_.IsClaimed()) {
    WideStrArrayHolder saved;
    if (persist_ != nullptr && hit.textRange != nullptr) persist_->Save(hit.textRange, 0, saved.receive());
    range_.Set(saved.get());
  }
  if (!surface_.IsClaimed() && !surfaceWord_.IsClaimed()) return;
  WideStrArrayHolder plain;
  if (text_ != nullptr && hit.textRange != nullptr) text_->GetText(hit.textRange, u"plain-lang", 0, plain.receive());
  if (surface_.IsClaimed()) surface_.Set(plain.get());
  if (surfaceWord_.IsClaimed()) surfaceWord_.Set(SurfaceWord(WideStrView(plain.get())).c_str());
}

bool ReferenceColumnHandler::Init(ColumnHandlerContext& context) {
  ColumnHandler::Init(context);
  static constexpr std::u16string_view kPrefix = u"Reference:";
  // A name is claimed once; a repeated request stays for other handlers.
  std::set<unicode::ustring> taken;
  for (std::size_t i = 0; i < context.GetNameCount(); ++i) {
    if (context.IsClaimed(i) || taken.count(context.GetName(i)) != 0) continue;
    const std::u16string_view name = context.GetName(i).view();
    Entry entry;
    if (name == u"Reference") {
      entry.plain = true;
    } else if (name.substr(0, kPrefix.size()) == kPrefix) {
      const std::u16string_view type = name.substr(kPrefix.size());
      entry.dataType.append(type);
    } else {
      continue;
    }
    ClaimAt(context, i, ColumnKind::Reference, entry.slot);
    taken.insert(context.GetName(i));
    entries_.push_back(std::move(entry));
  }
  slots_.clear();
  for (Entry& entry : entries_) slots_.push_back(&entry.slot);
  if (entries_.empty()) return false;
  context.SetNeeds(kNeedResource | kNeedTextRange);
  return true;
}

void ReferenceColumnHandler::BeginResource(const HitInfo& hit) {
  convert_ = ResourceInterface<IQelResourceTextRangeConvert>(hit.resource);
  bool needsDefault = false;
  for (const Entry& entry : entries_) needsDefault = needsDefault || entry.plain;
  if (!needsDefault) return;
  unicode::ustring dataType;
  if (std::unique_ptr<XmlDom::XmlElement> metadata =
          ReadResourceMetadata(ResourceInterface<IQelHasMetadata>(hit.resource))) {
    dataType = SelectText(*metadata, u"active-data-types[1]/active-data-type[@default='yes']/@name");
    if (dataType.empty()) dataType = SelectText(*metadata, u"active-data-types[1]/active-data-type[1]/@name");
  }
  for (Entry& entry : entries_) {
    if (entry.plain) entry.dataType = dataType;
  }
}

void ReferenceColumnHandler::ProcessHit(const HitInfo& hit) {
  for (Entry& entry : entries_) {
    WideStrArrayHolder reference;
    if (!entry.dataType.empty() && convert_ != nullptr && hit.textRange != nullptr) {
      convert_->ToReference(hit.textRange, entry.dataType.c_str(), 0, reference.receive());
    }
    entry.slot.Set(reference.get());
  }
}

bool ReferenceColumnHandler::AcceptsResource(IQelHasMetadata* metadata) {
  const std::unique_ptr<XmlDom::XmlElement> element = ReadResourceMetadata(metadata);
  if (element == nullptr) return false;
  for (const Entry& entry : entries_) {
    if (entry.plain) continue;
    if (!SelectsNode(*element, NamedXPath(u"data-types/data-type[@name = ", entry.dataType).view())) return false;
  }
  return true;
}

}  // namespace LibraryTools
