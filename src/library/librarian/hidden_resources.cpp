/*
 * Computes which resources count as hidden and rewrites a resource filter so that a catalogue
 * query respects them. Related-resources documents are first read into groups, then the group rule
 * adds surplus copies to the caller's set of hidden IDs. That set, as a sorted list, later goes
 * into the filter text together with the mode read from the filter's own attribute. The functions
 * keep no state between calls; the set and the filter element they change belong to the caller.
 */
#include "library/librarian/hidden_resources.h"

#include <memory>
#include <stdexcept>

#include "core/unicode/utf8.h"

namespace Librarian {
namespace {

const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

constexpr char kEmptyFilter[] = "<resource-filter/>";
// Selects no resource: a `not` without any leaf inside.
constexpr char kNothingFilter[] = "<resource-filter><not><or/></not></resource-filter>";

std::u16string WideOf(const XmlDom::XmlString& text) {
  const std::unique_ptr<char16_t[]> wide(ConvertUtf8ToNewWideString(text.chars()));  // null gives ""
  return std::u16string(wide.get());
}

// The caller passes in the document so that it outlives the returned element.
XmlDom::XmlElement RootOfNew(XmlDom::XmlDocument& document, const char* text) {
  std::string bytes(text);
  document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 1);
  if (document.IsNull()) throw std::runtime_error("Cannot parse a built-in resource filter");
  return document.GetDocumentElement();
}

// Moves the filter's children into a new `and` holding the hidden-resource
// test, built in the filter's own document.
void AddHiddenTest(XmlDom::XmlElement& filter, const std::vector<std::u16string>& hidden, HiddenMode mode) {
  // For a filter with one child and a hidden ID A, the root ends up with a single `and` holding
  // that child and a `not` around an `or` with the resource A.
  XmlDom::XmlDocument document = filter.GetOwnerDocument();
  XmlDom::XmlElement any = document.CreateElement(X("or"));
  for (const std::u16string& id : hidden) {
    XmlDom::XmlElement resource = document.CreateElement(X("resource"));
    resource.SetAttribute(X("resource-id"), X(UnicodeRangeToUTF8(id).c_str()));
    any.AppendChild(resource);
  }
  XmlDom::XmlElement all = document.CreateElement(X("and"));
  // Appending a node moves it, so the first child is a new one each round and the loop ends when
  // the filter is empty. The `and` joins the filter only afterwards, or it would be picked up as a
  // child itself.
  for (XmlDom::XmlNode child = filter.GetFirstChild(); !child.IsNull(); child = filter.GetFirstChild()) {
    all.AppendChild(child);
  }
  filter.AppendChild(all);
  if (mode == HiddenMode::kVisibleOnly) {
    XmlDom::XmlElement none = document.CreateElement(X("not"));
    all.AppendChild(none);
    none.AppendChild(any);
  } else {
    all.AppendChild(any);
  }
}

}  // namespace

bool HideSameSwitchesGroupsOn(std::optional<std::u16string_view> value) {
  if (!value || value->empty()) return true;
  std::u16string_view digits = *value;
  // No number is computed, so a long value cannot overflow. "-05x" passes the sign and the 0 and
  // is on at the 5; "0x1" stops at the x and is off.
  if (digits.front() == u'-') digits.remove_prefix(1);
  // "0" and text without leading digits both read as zero.
  for (char16_t unit : digits) {
    if (unit < u'0' || unit > u'9') break;
    if (unit != u'0') return true;
  }
  return false;
}

RelatedResourceGroups ReadRelatedResourceGroups(const XmlDom::XmlElement& root) {
  RelatedResourceGroups groups;
  if (root.IsNull()) return groups;
  XmlDom::XmlNodeList sets = root.SelectNodes(X("resources[@type='same']"));
  for (XmlDom::XmlNode set = sets.NextNode(); !set.IsNull(); set = sets.NextNode()) {
    XmlDom::XmlNodeList guids = set.SelectNodes(X("resource/@guid"));
    std::uint32_t size = 0;
    for (XmlDom::XmlNode guid = guids.NextNode(); !guid.IsNull(); guid = guids.NextNode()) {
      groups.ids.push_back(WideOf(guid.GetText()));
      ++size;
    }
    // A set without guids is recorded with size 0, which keeps sizes and IDs in step.
    groups.sizes.push_back(size);
  }
  return groups;
}

void HideRelatedCopies(const RelatedResourceGroups& groups, const std::vector<std::uint8_t>& available,
                       std::set<std::u16string>& hidden) {
  // The position runs on across groups, so skipped IDs must advance it too. With A, B, A, C all
  // available and none hidden, A is chosen and B and C become hidden; had A been hidden before, B
  // would be chosen and C hidden.
  std::size_t at = 0;
  for (const std::uint32_t size : groups.sizes) {
    const std::u16string* chosen = nullptr;
    for (std::uint32_t i = 0; i < size && at < groups.ids.size(); ++i, ++at) {
      if (at >= available.size() || available[at] == 0) continue;
      const std::u16string& id = groups.ids[at];
      if (chosen == nullptr) {
        if (hidden.count(id) == 0) chosen = &id;
        continue;
      }
      // A file naming the chosen copy twice must not hide it.
      if (id != *chosen) hidden.insert(id);
    }
  }
}

HiddenMode HiddenModeOf(const XmlDom::XmlElement* filter) {
  if (filter == nullptr || filter->IsNull()) return HiddenMode::kVisibleOnly;
  const XmlDom::XmlString value = filter->GetAttribute(X("hidden"));
  if (value == "any") return HiddenMode::kAll;
  if (value == "yes") return HiddenMode::kHiddenOnly;
  return HiddenMode::kVisibleOnly;
}

std::optional<std::string> HiddenResourceFilterText(XmlDom::XmlElement* filter,
                                                    const std::vector<std::u16string>& hidden) {
  const HiddenMode mode = HiddenModeOf(filter);
  XmlDom::XmlDocument own;  // keeps a filter of our own alive
  XmlDom::XmlElement element = filter != nullptr ? *filter : XmlDom::XmlElement();
  if (hidden.empty()) {
    // Nothing is hidden: "only hidden ones" selects nothing.
    if (mode == HiddenMode::kHiddenOnly) element = RootOfNew(own, kNothingFilter);
  } else {
    // Without a filter there is no element to carry the hidden test, so an empty one is made.
    if (element.IsNull()) element = RootOfNew(own, kEmptyFilter);
    if (mode != HiddenMode::kAll) AddHiddenTest(element, hidden, mode);
  }
  if (element.IsNull()) return std::nullopt;
  const XmlDom::XmlString xml = element.GetXml();
  return std::string(xml.IsNull() ? "" : xml.chars());
}

}  // namespace Librarian
