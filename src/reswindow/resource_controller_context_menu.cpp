// The controller's side of the context menu: what the selection holds, the
// milestones of the reference search, and the menu shown at a right click.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/xml/xpath_literal.h"
#include "frontend/registry.h"
#include "platform/ui/context_menu.h"
#include "platform/ui/layout.h"
#include "core/datatypes/data_type_names.h"
#include "reswindow/context_menu.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "reswindow/resource_view_menu_actions.h"
#include "text/richtext/render_rich_text.h"
#include "text/tags/plane14.h"

namespace reswindow {
namespace {

// Gathers what the context menu needs from the selected text, builds the menu and carries out the
// action picked from it. contextMenuInput collects the selection, its references and some
// callbacks; reloadContextMenu builds contextMenu_ from them, and popUpContextMenu shows that
// stored menu, so a reload has to come first. A picked entry reaches performContextAction, which
// reads the entry's refData and passes a command, a search or a preferences request to services_.
// The functions in services_ are optional and are tested before they are called.
const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

// RenderRichText writes into a ustring, so the result is converted back to UTF-8 for the callers.
std::string PlainText(const std::string& rich) {
  unicode::ustring plain;
  RenderRichText(kRenderText, rich.c_str(), plain);
  return UnicodeRangeToUTF8(plain.view());
}

// Null while no handler is registered; the wordLinkType callback then reports no type.
bridge::WordLinkHandler* WordLinkHandler() {
  return frontend::isRegistered<bridge::WordLinkHandler>() ? &frontend::implementation<bridge::WordLinkHandler>()
                                                           : nullptr;
}

}  // namespace

// Gives an empty string both for an empty reference and when no data type manager is registered,
// so a caller can't tell the two apart.
std::string VResourceController::renderReference(const std::string& reference, const std::string& style) {
  bridge::DataTypeManager* dataTypes = dataTypeManager();
  return dataTypes != nullptr && !reference.empty() ? dataTypes->render(reference, "en", style) : std::string();
}

// The long rendering without markup or language tags, as the search queries use it. The tags are
// stripped in place from a ustring, hence the way from UTF-8 to wide text and back.
std::string VResourceController::renderReferencePlain(const std::string& reference) {
  std::string plain = PlainText(renderReference(reference, "long"));
  unicode::ustring wide = UTF8ToUString(plain.data(), plain.size());
  StripLanguageTags(wide);
  return UnicodeRangeToUTF8(wide.view());
}

// True when the resource's metadata lists the data type as active. Missing metadata, or metadata
// without the expected root, counts as not active.
bool VResourceController::isActiveDataType(const std::string& name) const {
  if (resourceMetadata_.IsNull()) return false;
  const XmlDom::XmlNode root = resourceMetadata_.SelectSingleNode(X("/qel-resource/metadata"));
  if (root.IsNull()) return false;
  // Only the first active-data-types element is searched. createSelectionString turns the name
  // into a literal for the XPath predicate, so the name must not be pasted in directly.
  const std::string path = "active-data-types[1]/active-data-type[@name=" + createSelectionString(name) + "]";
  return !root.SelectSingleNode(X(path.c_str())).IsNull();
}

// Collects the selection's references type by type, in the order convertSelectionToDataTypes gives
// the types. No selection, or no types, gives an empty list.
std::vector<std::string> VResourceController::getActiveMilestones(bool includePages) {
  std::vector<std::string> milestones;
  if (!textView_ || !textView_->hasSelection()) return milestones;
  const std::optional<std::vector<std::string>> types = convertSelectionToDataTypes();
  if (!types) return milestones;
  for (const std::string& type : *types) {
    // Page types are dropped unless asked for; both callers here pass false.
    if (!includePages && IsPageDataType(type)) continue;
    if (!isActiveDataType(type)) continue;
    const std::optional<std::vector<std::string>> references = convertSelectionToReferencesWithDataType(type);
    if (!references) continue;
    const bool bible = IsBibleDataType(type);
    // Merging needs at least two Bible references. A single one, and those of other types, are
    // added unchanged.
    if (bible && references->size() >= 2) {
      for (std::string& merged : MergeBibleReferences(*references)) milestones.push_back(std::move(merged));
    } else {
      milestones.insert(milestones.end(), references->begin(), references->end());
    }
  }
  return milestones;
}

// Joins the rendered references with semicolons, a lone reference in the browse style and several
// in the short one.
std::string VResourceController::renderReferences(const std::vector<std::string>& references) {
  const char* style = references.size() == 1 ? "browse" : "short";
  std::string rendered;
  std::string previous;
  for (std::size_t i = 0; i < references.size(); ++i) {
    const std::string text = renderReference(references[i], style);
    // Only neighbours are compared: texts A, A, B give "A; B", while A, B, A keeps all three.
    if (text == previous) continue;
    previous = text;
    if (i > 0) rendered += "; ";
    rendered += text;
  }
  return rendered;
}

// Packs the menu's data and the lookups BuildContextMenu may need. The selection's fields are
// filled only when there is a selection.
ContextMenuInput VResourceController::contextMenuInput() {
  ContextMenuInput input;
  input.hasSelection = textView_ && textView_->hasSelection();
  if (input.hasSelection) {
    input.selectedText = textView_->selectedText();
    input.records = getReferencesFromParametersDoHidable(true);
    input.renderedMilestones = renderReferences(getActiveMilestones(false));
  }
  // This callback captures the controller itself, so the input must not be used after the
  // controller is gone.
  input.render = [this](const std::string& reference, const std::string& style) {
    return renderReference(reference, style);
  };
  input.plainText = PlainText;
  input.dataTypeTitle = [](const std::string& reference) -> std::string {
    bridge::DataTypeManager* dataTypes = dataTypeManager();
    if (dataTypes == nullptr) return {};
    // The data type is the part before the first dot: "bible.1.2" asks for "bible". Without a dot,
    // find gives npos and substr keeps the whole string.
    const std::string usable = dataTypes->getUsableDataType(reference.substr(0, reference.find('.')));
    return usable.empty() ? std::string() : dataTypes->dataTypeTitle(usable, "en");
  };
  input.wordLinkType = [](const std::string& reference) -> std::optional<bridge::WordLinkDataType> {
    bridge::WordLinkHandler* handler = WordLinkHandler();
    // No handler and no known type look the same to the menu: an empty optional.
    return handler != nullptr ? handler->dataTypeForReference(reference) : std::nullopt;
  };
  return input;
}

// Replaces contextMenu_ with a menu for the present selection. popUpContextMenu shows whatever was
// stored here last.
std::shared_ptr<platform::ui::Menu> VResourceController::reloadContextMenu() {
  contextMenu_ = BuildContextMenu(contextMenuInput());
  return contextMenu_;
}

void VResourceController::showContextMenu(const shell::VVestamarParameters& /*parameters*/) {
  if (closed_ || !textView_) return;
  // The menu's actions go to the main window's chain: this one.
  makeWindowKeyAndOrderFront();
  // Built before the view is asked to show it, so that the menu matches the selection of this
  // moment.
  reloadContextMenu();
  textView_->showContextMenu();
}

void VResourceController::popUpContextMenu(const platform::ViewEvent& clickEvent) {
  platform::ui::Control* pane = control(kTextViewId);
  // Without a text pane or a menu built earlier there is nothing to show.
  if (pane == nullptr || !contextMenu_) return;
  std::weak_ptr<VResourceController> weak = weak_from_this();
  // The chain is worked out when the menu asks for it. The weak pointer lets an open menu outlast
  // the controller, and the chain is then empty. The window's own target comes before the
  // application's, so it gets the first chance at an action.
  auto menu = std::make_shared<platform::ui::ContextMenu>(contextMenu_, [weak] {
    std::vector<platform::ui::MenuTarget*> chain;
    if (std::shared_ptr<VResourceController> self = weak.lock()) {
      chain.push_back(self->menuTarget());
      chain.push_back(self->applicationMenuTarget());
    }
    return chain;
  });
  pane->popUpContextMenu(std::move(menu), clickEvent.location);
}

void VResourceController::forceInformationWindowUpdate() {
  if (!textView_) return;
  shell::CommandExecutor* executor =
      frontend::isRegistered<shell::CommandExecutor>() ? &frontend::implementation<shell::CommandExecutor>() : nullptr;
  // The point comes from the command executor's latest contextual click; with no executor
  // registered, (-1, -1) is passed in its place.
  textView_->triggerDisplayInformationAtPoint(executor != nullptr ? executor->latestContextualClickPoint()
                                                                  : platform::ViewPoint{-1, -1});
}

// Starts a search limited to the given resources. An empty query is dropped silently; a missing
// search service, or one that returns false, ends in the log notice.
void VResourceController::runSearchGadget(const std::string& query, const std::vector<std::string>& resourceIDs) {
  if (query.empty()) return;
  if (services_.searchResources && services_.searchResources(query, resourceIDs)) return;
  if (LogLevelEnabled(kLogNotice)) VLogMessage(kLogNotice, "Resource", "Speed search: not yet available");
}

// The action decides what type refData must hold: command parameters for a verb, a string for the
// settings, a SelectionReference for the actions below the record test.
void VResourceController::performContextAction(std::string_view action, const platform::ui::MenuEntry& sender) {
  namespace actions = context_actions;
  auto execute = [this](const shell::VVestamarParameters& command) {
    if (services_.executeCommand) services_.executeCommand(command);
  };
  // The pointer form of any_cast gives null on another type and doesn't throw. The record is
  // therefore null for verbs and settings, which is why their branches come before the test for
  // null.
  const auto* record = std::any_cast<SelectionReference>(&sender.refData);
  const RenderLong render = [this](const std::string& reference) { return renderReferencePlain(reference); };
  if (action == actions::kVerb) {
    if (const auto* command = std::any_cast<shell::VVestamarParameters>(&sender.refData)) execute(*command);
  } else if (action == actions::kSettings) {
    const auto* title = std::any_cast<std::string>(&sender.refData);
    if (services_.openPreferences)
      services_.openPreferences("Vestamar Preference WordLink Toolbar Item", title != nullptr ? *title : "");
  } else if (action == actions::kReferenceSearch) {
    // The milestones are taken from the selection as it is now, not from the entry, so this action
    // needs no record.
    const std::vector<std::string> milestones = getActiveMilestones(false);
    if (milestones.empty()) return;
    runSearchGadget(ReferenceSearchString(milestones, render),
                    services_.installedResourceIDs ? services_.installedResourceIDs() : std::vector<std::string>{});
  } else if (record == nullptr) {
    // Every other action needs the entry's reference; the summary does nothing.
    return;
  } else if (action == actions::kWordLink) {
    execute(WordLinkCommand(*record));
  } else if (action == actions::kWordStudy) {
    execute(WordStudyCommand(*record, resourceID_));
  } else if (action == actions::kSearch) {
    // An empty query opens no search window.
    const std::string query = SearchQueryForRecord(*record, render);
    if (!query.empty() && services_.openSearchWithSearchTerm) services_.openSearchWithSearchTerm(query);
  } else if (action == actions::kSpeedSearch) {
    // The speed searches differ only in their scope: this resource here, then the open ones, then
    // the installed ones.
    runSearchGadget(SearchQueryForRecord(*record, render), {resourceID_});
  } else if (action == actions::kSearchAllOpen) {
    runSearchGadget(SearchQueryForRecord(*record, render),
                    services_.openResourceIDs ? services_.openResourceIDs() : std::vector<std::string>{});
  } else if (action == actions::kSearchAll) {
    runSearchGadget(SearchQueryForRecord(*record, render),
                    services_.installedResourceIDs ? services_.installedResourceIDs() : std::vector<std::string>{});
  }
}

}  // namespace reswindow
