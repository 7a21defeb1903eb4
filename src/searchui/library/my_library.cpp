/*
 * Builds the My Library window and keeps its tree of resources in step with the choices made
 * there. The collection and arrangement popups lead to rebuild(), which has the data source
 * generate a new tree and then lets refreshView() filter and show it; typing in the search field
 * only refilters. The controls themselves hold the window's settings, which are saved to the user
 * defaults and read back at construction. Commands start from the outline's selected item and pass
 * resource IDs to whatever executor or main menu is registered. Copying a citation turns one HTML
 * string into RTF and plain text through a shared token list.
 */
#include "searchui/library/my_library.h"

#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "frontend/bridge.h"
#include "frontend/command_parameters.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "layout/copy/copy_data.h"
#include "platform/property_list.h"
#include "platform/ui/layout.h"
#include "platform/ui/outline_view.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "platform/view/clipboard.h"
#include "platform/view/device.h"
#include "searchui/library/resource_outline.h"

namespace searchui {
namespace {

using platform::ui::Layout;
using Node = VResourceOutlineViewDataNode;

constexpr char kMyLibraryFacility[] = "MyLibrary";
constexpr char kInvalidSelection[] = "Invalid menu selection in My Library";
constexpr platform::ViewSize kMyLibrarySize{360, 520};

// Observers are matched by this text, so it has to stay equal to the name the poster uses.
constexpr char kResourcesHaveChangedNotification[] = "VResourcesHaveChangedNotification";

void LogLine(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kMyLibraryFacility, text);
}

// A missing key and a value that is not a string both give an empty string, which setCollection()
// and setArrangeBy() ignore, so a partly saved dictionary leaves the remaining choices at their
// defaults.
std::string TextOf(const platform::PropertyDictionary& dictionary, const char* key) {
  const auto found = dictionary.find(key);
  if (found == dictionary.end()) return {};
  const std::string* text = found->second.get<std::string>();
  return text != nullptr ? *text : std::string();
}

// A frame number as workspaces write it: a 32-bit float as text.
std::string FloatText(double value) {
  // The value is narrowed to float before it is written, so the shortest text that reads back as
  // that float is used: 360 gives "360" and 0.1 gives "0.1". to_chars ignores the locale, which
  // keeps the decimal point a point.
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<float>(value));
  return error == std::errc() ? std::string(text, end) : "0";
}

// The whole string must be a number: "360" is read, while "360px", an empty string or a missing
// key gives nullopt. The caller can then tell a damaged entry from a real zero.
std::optional<double> FloatOf(const frontend::WorkspaceProperties& properties, const char* key) {
  const auto found = properties.find(key);
  if (found == properties.end()) return std::nullopt;
  float value = 0;
  const std::string& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// ---- The citation's HTML as RTF and text

void AppendCodePoint(std::string& out, char32_t code) {
  // Writes one code point as UTF-8, in one to four bytes. For example U+2013 takes the three-byte
  // branch: 0xE0 | 2, 0x80 | 0 and 0x80 | 0x13 give E2 80 93. Surrogates and values above 0x10FFFF
  // have to be kept out by the caller, since nothing here tests for them.
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Metadata text may hold any bytes: each malformed sequence becomes one
// U+FFFD and the text after it stays.
icu::UnicodeString Utf16Of(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
}

// Only kText carries a string; the other tokens are paired with an empty one and act as marks
// between runs of text.
enum class Token { kText, kParagraph, kItalicOn, kItalicOff, kBoldOn, kBoldOff };

// The HTML's characters with the few marks RTF keeps. Tags are read
// leniently: an unclosed "<" is text, unknown tags vanish.
std::vector<std::pair<Token, std::string>> ReadCitation(std::string_view html) {
  // As an example, "<div>A <i>B</i> &amp; C</div>" becomes text "A ", italic on, text "B", italic
  // off, text " & C". The closing div adds a paragraph mark, which the trimming at the end removes
  // again.
  std::vector<std::pair<Token, std::string>> tokens;
  std::string text;
  const auto flush = [&] {
    // The exchange leaves `text` empty for the next run, and an empty run adds no token. A tag
    // that yields a mark must flush first, or the mark would land ahead of the text it follows.
    if (!text.empty()) tokens.emplace_back(Token::kText, std::exchange(text, {}));
  };
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      const std::size_t close = html.find('>', i + 1);
      if (close == std::string_view::npos) {
        // The rest is taken over as it stands, so entities after an unclosed "<" are not decoded.
        text += html.substr(i);
        break;
      }
      std::string_view tag = html.substr(i + 1, close - i - 1);
      i = close + 1;
      const bool closing = !tag.empty() && tag.front() == '/';
      if (closing) tag.remove_prefix(1);
      std::string name;
      for (char t : tag) {
        // The name ends at the first character that is not a letter or digit, so "<br/>" reads as
        // "br" and "<p class=...>" as "p". A comment gives an empty name, which matches no tag and
        // is dropped.
        if (!std::isalnum(static_cast<unsigned char>(t))) break;
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(t)));
      }
      if (name == "p" || name == "div" || name == "br") {
        // A paragraph mark between texts only: the wrapper adds none.
        flush();
        // Opening p and div tags end the current text run but add no mark; their closing tags and
        // br do. The test of the last token folds directly repeated marks into one, so
        // "A<br><br>B" holds a single paragraph mark.
        if (!tokens.empty() && tokens.back().first != Token::kParagraph && (closing || name == "br"))
          tokens.emplace_back(Token::kParagraph, "");
      } else if (name == "i" || name == "em" || name == "cite") {
        flush();
        tokens.emplace_back(closing ? Token::kItalicOff : Token::kItalicOn, "");
      } else if (name == "b" || name == "strong") {
        flush();
        tokens.emplace_back(closing ? Token::kBoldOff : Token::kBoldOn, "");
      }
      continue;
    }
    if (c == '&') {
      const std::size_t semi = html.find(';', i + 1);
      // The limit keeps a plain ampersand from pairing with a semicolon far along the text. It
      // leaves room for nine characters between the two, enough for the longest code point written
      // in hex, "#x10FFFF".
      if (semi != std::string_view::npos && semi - i <= 10) {
        const std::string_view entity = html.substr(i + 1, semi - i - 1);
        std::optional<char32_t> code;
        if (entity == "amp")
          code = U'&';
        else if (entity == "lt")
          code = U'<';
        else if (entity == "gt")
          code = U'>';
        else if (entity == "quot")
          code = U'"';
        else if (entity == "apos")
          code = U'\'';
        else if (entity == "nbsp")
          code = U'\u00A0';
        else if (entity.size() > 1 && entity.front() == '#') {
          // Both "&#8211;" and "&#x2013;" give U+2013. The digits must be used up completely, and
          // zero, surrogates and values above 0x10FFFF are refused, which keeps AppendCodePoint()
          // within its range.
          const bool hex = entity[1] == 'x' || entity[1] == 'X';
          const std::string_view digits = entity.substr(hex ? 2 : 1);
          std::uint32_t value = 0;
          const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
          if (error == std::errc() && end == digits.data() + digits.size() && value > 0 && value <= 0x10FFFF &&
              (value < 0xD800 || value > 0xDFFF))
            code = static_cast<char32_t>(value);
        }
        // With no code, as for an unknown name or "& Jones;", control falls through and the
        // ampersand is added as an ordinary character; the text after it is then read in the usual
        // way.
        if (code) {
          AppendCodePoint(text, *code);
          i = semi + 1;
          continue;
        }
      }
    }
    text += c;
    ++i;
  }
  flush();
  while (!tokens.empty() && tokens.back().first == Token::kParagraph) tokens.pop_back();
  return tokens;
}

}  // namespace

// The order is part of the contract: the popup's row number is passed to the data source as the
// arrangement, and kByTitle is used as a row. The titles are also what the defaults store, so a
// renamed title no longer matches a saved one and the default arrangement stays.
const std::vector<std::string>& ArrangementTitles() {
  static const std::vector<std::string> kTitles = {"By Author", "By Title", "By Subject", "All"};
  return kTitles;
}

// A failed save is logged and not passed on, so changing a control does not fail because the
// settings could not be written.
void SaveDefaults(platform::UserDefaults& defaults) {
  try {
    defaults.save();
  } catch (const std::exception&) {
    // The level is tested before the message is built, and the description has to be made inside
    // the handler, while the exception is still the current one.
    if (LogLevelEnabled(kLogError))
      VLogMessage(kLogError, kMyLibraryFacility,
                  "The library windows' settings were not saved: " + util::DescribeCurrentException());
  }
}

// The outline keeps using the tree it is given, so the tree must outlive it; the controller makes
// its data source first for this reason.
LibraryOutline::LibraryOutline(platform::ui::OutlineDataSource& tree, std::function<void()> selectionChanged)
    : tree_(tree), selectionChanged_(std::move(selectionChanged)) {}

void LibraryOutline::selectionDidChange() {
  if (selectionChanged_) selectionChanged_();
}

// Bold and italic marks are dropped, and a paragraph mark becomes a newline. Since closing marks
// are trimmed by ReadCitation(), the result does not end in a newline that came from a tag.
std::string CitationPlainText(std::string_view html) {
  std::string text;
  for (const auto& [token, value] : ReadCitation(html)) {
    if (token == Token::kText) text += value;
    if (token == Token::kParagraph) text += '\n';
  }
  std::string valid;
  // The trip through UTF-16 and back is what replaces malformed bytes, so the result is valid
  // UTF-8 even when the metadata was not.
  Utf16Of(text).toUTF8String(valid);
  // A NUL would end the pasted text for readers of C strings.
  std::erase(valid, '\0');
  return valid;
}

std::string CitationRtf(std::string_view html) {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc0\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\\f0\\fs24 ";
  int italic = 0;
  int bold = 0;
  for (const auto& [token, value] : ReadCitation(html)) {
    switch (token) {
      case Token::kText: {
        const icu::UnicodeString units = Utf16Of(value);
        // The run is passed as UTF-16 with its length, because the buffer need not end in a NUL.
        // Escaping is needed so that braces and backslashes in a citation are not read as RTF.
        CCopyData::EscapeRtf(units.getBuffer(), static_cast<std::size_t>(units.length()), rtf);
        break;
      }
      case Token::kParagraph:
        rtf += "\\par\n";
        break;
      // Nested marks count, so an inner close leaves the outer one on.
      case Token::kItalicOn:
        // For "<i>A <em>B</em> C</i>" the count goes 1, 2, 1, 0, which writes one \i and one \i0.
        rtf += ++italic == 1 ? "\\i " : "";
        break;
      case Token::kItalicOff:
        // A stray closing tag is ignored at zero. If the count went to -1, the next opening tag
        // would only bring it back to 0 and its italics would be lost.
        if (italic > 0 && --italic == 0) rtf += "\\i0 ";
        break;
      case Token::kBoldOn:
        rtf += ++bold == 1 ? "\\b " : "";
        break;
      case Token::kBoldOff:
        if (bold > 0 && --bold == 0) rtf += "\\b0 ";
        break;
    }
  }
  rtf += "}";
  return rtf;
}

// The order of the steps matters. The popups get their rows before the saved titles are looked up
// in them, the data source is made from the resulting choices, and observers and actions are
// attached once the data source exists, since their handlers use it.
VMyLibraryController::VMyLibraryController(LibraryWindowServices services) : services_(services) {
  window_ = services_.toolkit.makeWindow(
      {"myLibraryWindow", "My Library", {0, 0, kMyLibrarySize.width, kMyLibrarySize.height}});
  Layout filterField = Layout::textField("searchField");
  filterField.expands = true;
  window_->setContent(
      Layout::box("myLibraryContent", true,
                  {Layout::box("myLibraryChoices", false,
                               {Layout::popUpButton("collectionPopup"), Layout::popUpButton("arrangeByPopup")}),
                   Layout::box("myLibraryFilterRow", false, {filterField, Layout::progress("progressIndicator")}),
                   Layout::outline("outlineView"),
                   Layout::box("myLibraryButtons", false,
                               {Layout::button("helpButton", "Help"), Layout::checkBox("keepOpenCheck", "Keep Open"),
                                Layout::label("buttonSpace", ""), Layout::button("openResourceButton", "Open")})}));
  collectionPopup_ = window_->control("collectionPopup");
  arrangeByPopup_ = window_->control("arrangeByPopup");
  searchField_ = window_->control("searchField");
  keepOpenCheck_ = window_->control("keepOpenCheck");
  openResourceButton_ = window_->control("openResourceButton");
  progressIndicator_ = window_->control("progressIndicator");
  outlineView_ = window_->control("outlineView")->outlineView();
  progressIndicator_->setHidden(true);
  window_->control("buttonSpace")->setSize({20, 0});

  // The nib's fixed items: the fallback first.
  defaultCollectionPopupItems_ = {kAllKnownResources};
  // updateCollectionPopup() reads the popup's present text before it replaces the rows, so the
  // fallback row is put in and selected first.
  collectionPopup_->setRows(defaultCollectionPopupItems_);
  collectionPopup_->selectRow(0);
  arrangeByPopup_->setRows(ArrangementTitles());
  arrangeByPopup_->selectRow(kByTitle);
  updateCollectionPopup();

  const platform::PropertyDictionary saved = services_.defaults.dictionaryValue(kMyLibraryDefault);
  // Without saved settings the window starts with the fallback collection, arranged by title.
  if (!saved.empty()) {
    setCollection(TextOf(saved, "Collection"));
    setArrangeBy(TextOf(saved, "ArrangeBy"));
    setKeepOpen(TextOf(saved, "KeepOpen") == "YES");
  }

  const std::vector<platform::ui::Screen> screens = services_.toolkit.screens();
  if (!screens.empty()) {
    const platform::ViewRect area = screens.front().workArea;
    // Centres the window in the first screen's work area: with an area of 1440 by 900 at the
    // origin, x is (1440 - 360) / 2 = 540 and y is (900 - 520) / 2 = 190. This comes before the
    // autosave name is set, so it cannot overwrite a frame restored under that name.
    window_->setFrame({area.x + (area.width - kMyLibrarySize.width) / 2,
                       area.y + (area.height - kMyLibrarySize.height) / 2, kMyLibrarySize.width,
                       kMyLibrarySize.height});
  }
  window_->setFrameAutosaveName(kMyLibraryAutosaveName, services_.defaults, screens);

  // The arrangement and collection are read from the popups, so the saved choices must already be
  // in place here; otherwise the first tree would not match what the controls show.
  dataSource_ = std::make_unique<VResourceOutlineViewDataSource>(
      ResourceOutlineServices{services_.catalogue, services_.collections, services_.defaults, services_.iconFolder},
      arrangeByPopup_->selectedRow(), collectionPopup_->text());
  outline_ = std::make_unique<LibraryOutline>(
      *dataSource_, [this] { openResourceButton_->setEnabled(outlineView_->selectedRow() >= 0); });
  outlineView_->setDataSource(outline_.get());
  outlineView_->reloadData();
  // Opening nodes shifts the rows below them, so it is done before a row is selected by number.
  // The matching index is cleared after use and so serves for one selection.
  expandMarked();
  outlineView_->selectRow(dataSource_->matchingNodeIndex());
  dataSource_->clearMatchingNodeIndex();
  openResourceButton_->setEnabled(outlineView_->selectedRow() >= 0);

  // The handlers take no notice of the notification's contents and read the present state instead.
  // They run on the posting thread and capture `this`, so the observers are dropped first in the
  // destructor.
  const auto observe = [this](const char* name, std::function<void()> handler) {
    observers_.push_back(services_.notifications.addObserver(
        name, std::nullopt, platform::NotificationDelivery::PostingThread,
        [handler = std::move(handler)](const platform::Notification&) { handler(); }));
  };
  // The popup is refreshed first because the rebuild takes the collection from its text. If the
  // selected collection was deleted, the popup has already gone back to the fallback row, and that
  // choice is what gets saved.
  observe(kCollectionsChangedNotification, [this] {
    updateCollectionPopup();
    changeCollection();
  });
  observe(kResourcesHaveChangedNotification, [this] { rebuild(false); });
  // Only a change of the primary titles setting needs a new tree; the comparison lets other
  // changes to the defaults pass, including the window's own saves. Passing false keeps this
  // handler from writing defaults in its turn.
  observe(platform::kUserDefaultsDidChangeNotification, [this] {
    if (services_.defaults.boolValue(kPrimaryTitlesOnlyDefault, true) != dataSource_->primaryTitlesOnly())
      rebuild(false);
  });

  // Closing only hides: the next opening shows the same window.
  window_->shouldClose = [this] {
    window_->hide();
    return false;
  };
  collectionPopup_->onAction = [this] { changeCollection(); };
  arrangeByPopup_->onAction = [this] { changeArrangeBy(); };
  keepOpenCheck_->onToggled = [this] { changeKeepOpen(); };
  searchField_->onTextChanged = [this] { filterTextChanged(); };
  searchField_->onCommand = [this](std::string_view command) { return fieldCommand(command); };
  openResourceButton_->onClick = [this] { openResource(); };
  openResourceButton_->makeDefaultButton();
  window_->control("helpButton")->onClick = [this] { openMyLibraryHelp(); };
  outlineView_->onDoubleAction = [this](int) { openResource(); };
  // The row decides which menu appears, while the actions work on the outline's selection when
  // they run. That is why the commands test the node's type again.
  outlineView_->menuForRow = [this](int row) -> std::vector<platform::ui::MenuItem> {
    const void* item = outlineView_->itemAtRow(row);
    if (item == nullptr) return {};
    if (VResourceOutlineViewDataSource::nodeOf(item).nodeType() == Node::kResourceNode) {
      return {{"openResourceItem", "Open", [this] { openResource(); }},
              {"openResourceInNewWindowItem", "Open in New Window", [this] { openResourceInNewWindow(); }},
              {"searchThisResourceItem", "Search This Resource", [this] { searchThisResource(); }},
              {"aboutThisResourceItem", "About This Resource", [this] { aboutThisResource(); }},
              {"copyCitationItem", "Copy Citation", [this] { copyCitationToClipboard(); }}};
    }
    return {{"searchAllTheseResourcesItem", "Search All These Resources", [this] { searchAllTheseResources(); }}};
  };
}

VMyLibraryController::~VMyLibraryController() {
  // The handlers and the outline view both refer to objects this controller owns, so they are cut
  // off before the members are destroyed.
  observers_.clear();
  if (outlineView_ != nullptr) outlineView_->setDataSource(nullptr);
}

void VMyLibraryController::displayWindow() {
  window_->show();
  window_->makeKeyAndOrderFront();
}

// ---- Settings

void VMyLibraryController::setCollection(const std::string& title) {
  // A title that is no longer in the popup leaves the selection alone. The empty title is refused
  // separately because the blank row between the fallback and the user's collections would match
  // it.
  const std::vector<std::string> rows = collectionPopup_->rows();
  const auto found = std::find(rows.begin(), rows.end(), title);
  if (!title.empty() && found != rows.end()) collectionPopup_->selectRow(static_cast<int>(found - rows.begin()));
}

void VMyLibraryController::setArrangeBy(const std::string& title) {
  const std::vector<std::string>& rows = ArrangementTitles();
  const auto found = std::find(rows.begin(), rows.end(), title);
  if (found != rows.end()) arrangeByPopup_->selectRow(static_cast<int>(found - rows.begin()));
}

void VMyLibraryController::setKeepOpen(bool keepOpen) { keepOpenCheck_->setChecked(keepOpen); }

// Refills the popup while keeping the selected title, whose row may have moved. With collections A
// and B the rows are the fallback, a blank, A and B, so a remembered B is row 3; if B is gone, row
// 0 is selected.
void VMyLibraryController::updateCollectionPopup() {
  const std::string remembered = collectionPopup_->text();
  std::vector<std::string> rows = defaultCollectionPopupItems_;
  const std::vector<std::string> names = services_.collections.userDefinedCollectionsList();
  if (!names.empty()) {
    rows.emplace_back();
    rows.insert(rows.end(), names.begin(), names.end());
  }
  collectionPopup_->setRows(rows);
  const auto found = std::find(rows.begin(), rows.end(), remembered);
  collectionPopup_->selectRow(!remembered.empty() && found != rows.end() ? static_cast<int>(found - rows.begin()) : 0);
}

// Titles are stored and not row numbers, so a saved choice survives collections being added or
// removed. "YES" is the exact text the constructor compares with.
void VMyLibraryController::saveButtonStateToUserDefaults() {
  platform::PropertyDictionary state;
  state["Collection"] = platform::PropertyValue(collectionPopup_->text());
  state["ArrangeBy"] = platform::PropertyValue(arrangeByPopup_->text());
  state["KeepOpen"] = platform::PropertyValue(std::string(keepOpenCheck_->isChecked() ? "YES" : "NO"));
  services_.defaults.set(kMyLibraryDefault, platform::PropertyValue(std::move(state)));
  SaveDefaults(services_.defaults);
}

// ---- Rebuilding and filtering

void VMyLibraryController::rebuild(bool save) {
  // `save` marks a change made in this window or to the collections: it shows the progress
  // indicator and stores the settings. The other notifications pass false and only renew the tree.
  if (save) progressIndicator_->setHidden(false), progressIndicator_->setIndeterminate(true);
  dataSource_->generateDataSource(arrangeByPopup_->selectedRow(), collectionPopup_->text());
  // The new tree has not been filtered yet, so refreshView() is called directly; applyFilter()
  // could skip it because the search text itself is unchanged.
  refreshView(searchField_->text());
  if (save) {
    saveButtonStateToUserDefaults();
    progressIndicator_->setIndeterminate(false);
    progressIndicator_->setHidden(true);
  }
}

void VMyLibraryController::changeCollection() { rebuild(true); }
void VMyLibraryController::changeArrangeBy() { rebuild(true); }
void VMyLibraryController::changeKeepOpen() { saveButtonStateToUserDefaults(); }

void VMyLibraryController::filterResources() {
  progressIndicator_->setHidden(false);
  progressIndicator_->setIndeterminate(true);
  applyFilter(searchField_->text());
  progressIndicator_->setIndeterminate(false);
  progressIndicator_->setHidden(true);
}

void VMyLibraryController::applyFilter(const std::string& filter) {
  // Skipping an unchanged filter spares the reload, which would also reset the selection, for
  // instance when Return is pressed without new typing.
  if (filter != dataSource_->currentFilter()) refreshView(filter);
}

// The steps depend on each other: filtering settles the items and the match, reloading shows them,
// and opening nodes fixes the row numbers before the match is selected. With an empty filter no
// nodes are opened here.
void VMyLibraryController::refreshView(const std::string& filter) {
  dataSource_->filterDataSource(filter);
  outlineView_->reloadData();
  if (!filter.empty()) expandMarked();
  outlineView_->selectRow(dataSource_->matchingNodeIndex());
  dataSource_->clearMatchingNodeIndex();
  openResourceButton_->setEnabled(outlineView_->selectedRow() >= 0);
}

void VMyLibraryController::expandMarked() {
  // Breadth by hand: a node's children are shown once the node is open.
  std::vector<Node::Ref> pending(dataSource_->filteredRootItems().rbegin(), dataSource_->filteredRootItems().rend());
  while (!pending.empty()) {
    const Node::Ref node = std::move(pending.back());
    pending.pop_back();
    // An unmarked node ends the descent, so a marked node is reached only when its ancestors are
    // marked too.
    if (!node || !node->needsExpansion()) continue;
    // Clearing the mark makes it count once: a node the user closes later is not opened again by
    // an old mark.
    node->setNeedsExpansion(false);
    outlineView_->expandItem(node.get());
    // The list is used as a stack, so children go in backwards to come out in display order, each
    // parent opened before its children.
    if (node->childNodes()) pending.insert(pending.end(), node->childNodes()->rbegin(), node->childNodes()->rend());
  }
}

void VMyLibraryController::filterTextChanged() {
  // Setting the field's text below can call this method again; the flag ends that inner call, and
  // the outer one does the filtering once.
  if (rewritingField_) return;
  std::string text = searchField_->text();
  // Pasted text is reduced to one line: "Mark\nLuke" becomes "Mark". Tabs are removed without a
  // space in their place. The field is rewritten only if something changed.
  const std::size_t lineEnd = text.find_first_of("\r\n");
  if (lineEnd != std::string::npos) text.erase(lineEnd);
  std::erase(text, '\t');
  if (text != searchField_->text()) {
    rewritingField_ = true;
    searchField_->setText(text);
    rewritingField_ = false;
  }
  // The field's own action: the tree follows the typing.
  filterResources();
}

// Up and down move the tree's selection while typing goes on in the field, and Return applies the
// filter. True reports the command as handled; false leaves it to the field.
bool VMyLibraryController::fieldCommand(std::string_view command) {
  if (command == "moveUp") {
    moveSelection(-1);
    return true;
  }
  if (command == "moveDown") {
    moveSelection(1);
    return true;
  }
  if (command == "insertNewline") {
    filterResources();
    return true;
  }
  return false;
}

void VMyLibraryController::moveSelection(int by) {
  const int selected = outlineView_->selectedRow();
  // With nothing selected, down starts at row 0 and up gives -1, which the next test refuses. The
  // selection also stops at the ends: in a list of ten rows, down from row 9 gives 10 and nothing
  // happens.
  const int row = selected < 0 ? (by > 0 ? 0 : -1) : selected + by;
  if (row < 0 || row >= outlineView_->numberOfRows() || row == selected) return;
  outlineView_->selectRow(row);
}

// ---- Commands

const void* VMyLibraryController::selectedItem() const {
  // Null means that no row is selected; the commands test for it and return before asking for the
  // node.
  const int row = outlineView_->selectedRow();
  return row < 0 ? nullptr : outlineView_->itemAtRow(row);
}

void VMyLibraryController::runCommand(const std::string& verb, const std::string& resourceID, bool newWindow,
                                      bool report) {
  // Without a registered executor the command is dropped silently.
  if (!frontend::isRegistered<shell::CommandExecutor>()) return;
  shell::VVestamarParameters command;
  // The verb goes in with an empty name and the rest as named values. For an About command these
  // are the verb "report", name=AboutResource and res set to the ID; opening uses "jump" with res,
  // plus target=*new* for a new window.
  command.setValue(verb, "");
  if (report) command.setValue("AboutResource", "name");
  command.setValue(resourceID, "res");
  if (newWindow) command.setValue("*new*", "target");
  frontend::implementation<shell::CommandExecutor>().executeCommand(command);
}

void VMyLibraryController::open(bool newWindow) {
  const void* item = selectedItem();
  if (item == nullptr) return;
  const Node& node = VResourceOutlineViewDataSource::nodeOf(item);
  // On a heading, opening means toggling it, so a double click or the Open button expands or
  // collapses the node and the window stays in place.
  if (node.nodeType() != Node::kResourceNode) {
    if (outlineView_->isItemExpanded(item))
      outlineView_->collapseItem(item);
    else
      outlineView_->expandItem(item);
    return;
  }
  if (!node.resourceReference()) return;
  runCommand("jump", node.resourceReference()->resourceID(), newWindow, false);
  // Reached only after a jump to a resource, so toggling a heading does not hide the window even
  // with Keep Open unchecked.
  if (!keepOpenCheck_->isChecked()) window_->hide();
}

void VMyLibraryController::openResource() { open(false); }
void VMyLibraryController::openResourceInNewWindow() { open(true); }

void VMyLibraryController::searchThisResource() {
  const void* item = selectedItem();
  if (item == nullptr) return;
  const Node& node = VResourceOutlineViewDataSource::nodeOf(item);
  // Having no selection is an ordinary case and returns quietly, while a heading here means that
  // the command did not fit the selection, which is logged.
  if (node.nodeType() != Node::kResourceNode || !node.resourceReference()) {
    LogLine(kLogError, kInvalidSelection);
    return;
  }
  if (frontend::isRegistered<shell::MainMenu>())
    frontend::implementation<shell::MainMenu>().openSearchForResource(node.resourceReference()->resourceID(), {});
}

void VMyLibraryController::searchAllTheseResources() {
  const void* item = selectedItem();
  if (item == nullptr) return;
  const Node& node = VResourceOutlineViewDataSource::nodeOf(item);
  if (node.nodeType() == Node::kResourceNode) {
    LogLine(kLogError, kInvalidSelection);
    return;
  }
  // A resource under two child headings is listed twice: search it once.
  std::vector<std::string> ids;
  // The first occurrence keeps its place, so A, B, A is searched as A, B in the tree's order.
  for (std::string& id : node.resourceIDsOfAllChildNodes()) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
  }
  if (frontend::isRegistered<shell::MainMenu>())
    frontend::implementation<shell::MainMenu>().openBasicSearchForResources(ids, node.displayString());
}

void VMyLibraryController::aboutThisResource() {
  const void* item = selectedItem();
  if (item == nullptr) return;
  const Node& node = VResourceOutlineViewDataSource::nodeOf(item);
  if (node.nodeType() == Node::kResourceNode && node.resourceReference())
    runCommand("report", node.resourceReference()->resourceID(), false, true);
}

void VMyLibraryController::copyCitationToClipboard() {
  const void* item = selectedItem();
  if (item == nullptr) return;
  const Node& node = VResourceOutlineViewDataSource::nodeOf(item);
  if (node.nodeType() != Node::kResourceNode || !node.resourceReference()) return;
  const std::string& id = node.resourceReference()->resourceID();
  std::string citation;
  // A citation function given in the services takes precedence over the application's formats. If
  // neither yields a citation the string stays empty, and the clipboard is still set.
  if (services_.citation) {
    citation = services_.citation(id).value_or("");
  } else if (frontend::isRegistered<bridge::Application>()) {
    if (bridge::CitationFormats* formats = frontend::implementation<bridge::Application>().citationFormats())
      citation = formats->bibliographicCitationForResourceID(id).value_or("");
  }
  const std::string html = "<div>" + citation + "</div>";
  // Copies the characters without a terminating NUL; the length of the data marks its end.
  const auto bytes = [](const std::string& text) {
    std::vector<std::byte> data(text.size());
    std::transform(text.begin(), text.end(), data.begin(), [](char c) { return static_cast<std::byte>(c); });
    return data;
  };
  // The three forms are made from the same HTML and handed over in one call, so whichever form an
  // application pastes holds the same citation.
  std::vector<platform::Clipboard::Item> items;
  items.push_back({std::string(platform::kClipboardHtml), bytes(html)});
  items.push_back({std::string(platform::kClipboardRtf), bytes(CitationRtf(html))});
  items.push_back({std::string(platform::kClipboardPlainText), bytes(CitationPlainText(html))});
  platform::currentDevice().clipboard().setItems(std::move(items));
}

void VMyLibraryController::openMyLibraryHelp() {
  if (services_.help != nullptr)
    services_.help->openHelpAnchor("MyLibrary");
  else
    LogLine(kLogWarning, "No help is installed for MyLibrary");
}

// ---- Workspaces

frontend::WorkspaceProperties VMyLibraryController::getWorkspaceProperties() const {
  // The keys and number format have to match what setWorkspaceProperties() reads. Only the frame
  // is recorded here; the popups and Keep Open are kept in the user defaults.
  const platform::ViewRect frame = window_->frame();
  return {{"Type", "MyLibrary"},
          {"LinkCommand", "dialog-bar|name=GoToResource"},
          {"OriginX", FloatText(frame.x)},
          {"OriginY", FloatText(frame.y)},
          {"Width", FloatText(frame.width)},
          {"Height", FloatText(frame.height)}};
}

void VMyLibraryController::setWorkspaceProperties(const frontend::WorkspaceProperties& properties) {
  // All four values are needed before the window moves, so an entry that lacks Height, for
  // example, does not shift the origin alone.
  const auto x = FloatOf(properties, "OriginX");
  const auto y = FloatOf(properties, "OriginY");
  const auto width = FloatOf(properties, "Width");
  const auto height = FloatOf(properties, "Height");
  // A damaged entry leaves the window where it is.
  if (!x || !y || !width || !height || *width <= 0 || *height <= 0) return;
  window_->setFrame({*x, *y, *width, *height});
}

}  // namespace searchui
