// What the reading window's context-menu items do with the reference they
// carry: the WordLink and verb commands, the word study report's command,
// and the search queries built from a reference (the query language of
// docs/query-language.md). Pure functions; the window's menu target runs
// them (resource_controller_menus.cpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/bridge.h"
#include "frontend/command_parameters.h"
#include "reswindow/selection_references.h"

namespace reswindow {

// The context menu's actions (selectors) and what their entries carry.
namespace context_actions {
inline constexpr const char* kWordLink = "performReferenceWordlink:";  // SelectionReference
inline constexpr const char* kWordLinkSummary = "performReferenceWordlinkSummary:";
inline constexpr const char* kVerb = "performContextReferenceVerb:";                  // VVestamarParameters
inline constexpr const char* kSettings = "performContextSelectedReferenceSettings:";  // data type title
inline constexpr const char* kSpeedSearch = "performContextSelectedRefSpeedSearch:";  // SelectionReference
inline constexpr const char* kSearchAllOpen = "performContextSelectedRefSearchAllOpen:";
inline constexpr const char* kSearchAll = "performContextSelectedRefSearchAll:";
inline constexpr const char* kSearch = "performContextSelectedRefSearch:";
inline constexpr const char* kReferenceSearch = "performContextReferenceSearch:";
inline constexpr const char* kWordStudy = "performBibleWordStudy:";
inline constexpr const char* kInformation = "openInformationWindowContextual:";
}  // namespace context_actions

// A reference rendered in English, long style, as plain text.
using RenderLong = std::function<std::string(const std::string& reference)>;

// Double-quoted, with a backslash before every '"' and '\'.
std::string QuoteForQuery(std::string_view text);
// The query for one reference: a text reference's rendering quoted ("{he}…{/}"
// inside with the language, marks(…) around Hebrew and Aramaic ones), any
// other `"<data type>" in "<rendering>"`. Empty when the rendering is.
std::string ReferenceQuery(const std::string& reference, bool withLanguage, const RenderLong& render);
// An item's query: by its fields (lemma:, root:exact(…)) or the plain
// reference query; a term without a reference is searched as quoted text.
std::string SearchQueryForRecord(const SelectionReference& record, const RenderLong& render);
// The search for the current references: each rendered milestone as
// `"<data type>" in "<rendering>"`, joined by " OR "; empty when none renders.
std::string ReferenceSearchString(const std::vector<std::string>& milestones, const RenderLong& render);

// "wordlink|res=|ref=…" with "override" from the word number: WordLink
// chooses the resource.
shell::VVestamarParameters WordLinkCommand(const SelectionReference& record);
// "wordlink|ref=…|verb=…|override=…".
shell::VVestamarParameters VerbCommand(const SelectionReference& record, const bridge::WordLinkVerb& verb);
// The Bible word study report for the record in the window's resource.
shell::VVestamarParameters WordStudyCommand(const SelectionReference& record, const std::string& resourceID);

}  // namespace reswindow
