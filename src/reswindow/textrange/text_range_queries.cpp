// What a window range says about its text besides the text itself: the
// fields it touches, the elements (references in field codes, marks and
// links) in it, the references of a data type over it, and its picture.
// The library range finds them; the elements come back as window ranges.
#include <memory>

#include "core/interfaces/resource_text_range.h"
#include "core/interfaces/text_range_element_array.h"
#include "layout/article/article.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/graphics/hgraph.h"
#include "layout/graphics/hgraph_run.h"
#include "layout/runs/run.h"
#include "layout/winsys/graphic.h"
#include "reswindow/textrange/window_text_range.h"

unicode::ustring WindowTextRange::GetFieldNames() { return range_.GetFieldNames(); }

HRESULT WindowTextRange::GetReferenceInfo(const char16_t* options,
                                                  std::vector<WindowTextRangeElement>& elements) {
  TextRangeElementArray found;
  const HRESULT result = range_.GetElements(options != nullptr ? unicode::ustring(options) : unicode::ustring(),
                                            *found.countSlot(), *found.elementsSlot());
  // A failure leaves the caller's elements as they were. On success the new ones are appended, so
  // a vector that already has entries keeps them.
  if (result != S_OK) return result;
  for (const TextRangeElement& element : found) {
    WindowTextRangeElement record;
    if (element.text != nullptr) record.reference = unicode::ustring(element.text);
    if (element.fields != nullptr) record.fields = unicode::ustring(element.fields);
    // Starts as a copy of this range, and only the ends are then replaced. An element whose range
    // is not a library range keeps this range's ends.
    record.range = std::make_unique<WindowTextRange>(*this);
    if (const auto* stretch = dynamic_cast<const KardoRes::CKardoResourceTextRange*>(element.range)) {
      record.range->range_.SetStartEndpoint(stretch->GetStart());
      record.range->range_.SetEndEndpoint(stretch->GetEnd());
    }
    elements.push_back(std::move(record));
  }
  return S_OK;
}

std::uint32_t WindowTextRange::CountElements(const char16_t* options) {
  std::vector<WindowTextRangeElement> elements;
  // The result is not looked at: when the listing fails, the vector stays empty and the count is
  // 0.
  GetReferenceInfo(options, elements);
  return static_cast<std::uint32_t>(elements.size());
}

std::uint32_t WindowTextRange::FindReferences(const unicode::ustring& dataType, std::uint32_t maximum,
                                                      std::vector<unicode::ustring>& references) {
  return range_.GetReferences(dataType, maximum, references, false);
}

std::uint32_t WindowTextRange::GetDataTypeReferences(std::vector<unicode::ustring>& references) {
  return range_.GetAllReferences(references);
}

bool WindowTextRange::CopyGraphic() {
  const Endpoint& start = range_.GetStart();
  const Endpoint& end = range_.GetEnd();
  // A picture takes up exactly one position, so an empty range or one over two or more positions
  // has nothing to copy. From 41 to 42 passes, from 41 to 43 does not.
  if (!start.IsSet() || end.m_nLinear - start.m_nLinear != 1) return false;
  if (!range_.LoadArticle(start.m_nArticle)) return false;
  CParaList* list = nullptr;
  std::int32_t position = -1;
  // Gives both the paragraph list that holds the offset and the position in it; the values set
  // before the call make an unresolved offset fail the test below.
  range_.ResolveOffset(start.m_nOffset, range_.GetCurrentArticle(), 0, position, list);
  // A stored raw offset is already a position in that list and is more exact than the one worked
  // out from the offset.
  if (start.m_nRawOffset != -1) position = start.m_nRawOffset;
  if (list == nullptr || position < 0) return false;

  std::int32_t paraStart = 0;
  const CPara* para = list->GetParaAt(position, &paraStart);
  if (para == nullptr) return false;
  // The runs are walked by adding up their lengths from the paragraph's start. With a start of 100
  // and lengths 5 and 1, position 105 is met at the second run. Once a run starts beyond the
  // position, no later one can match.
  std::int64_t runStart = paraStart;
  for (const std::unique_ptr<CRun>& run : para->GetRuns()) {
    if (runStart > position) break;
    const std::int32_t length = run->GetLength();
    if (runStart == position && length == 1) {
      const auto* picture = dynamic_cast<const CHGraphRun*>(run.get());
      if (picture == nullptr || picture->GetPicture() == nullptr) return false;
      const CGraphic* image = picture->GetPicture()->GetImage();
      return image != nullptr && image->CopyToClipboard();
    }
    runStart += length;
  }
  return false;
}
