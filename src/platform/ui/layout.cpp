#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::ui {

namespace {

Layout Item(Layout::Kind kind, std::string identifier) {
  Layout item;
  item.kind = kind;
  item.identifier = std::move(identifier);
  return item;
}

}  // namespace

Layout Layout::box(std::string identifier, bool vertical, std::vector<Layout> children) {
  Layout item = Item(Kind::kBox, std::move(identifier));
  item.vertical = vertical;
  item.children = std::move(children);
  return item;
}

Layout Layout::scrolled(std::string identifier, Layout child) {
  std::vector<Layout> children;
  children.push_back(std::move(child));
  Layout item = box(std::move(identifier), true, std::move(children));
  item.scrolls = true;
  item.expands = true;
  return item;
}

Layout Layout::boxAtFrames(std::string identifier, ViewSize size, std::vector<Layout> children) {
  Layout item = box(std::move(identifier), true, std::move(children));
  item.atFrames = true;
  item.size = size;
  return item;
}

Layout Layout::label(std::string identifier, std::string text) {
  Layout item = Item(Kind::kLabel, std::move(identifier));
  item.text = std::move(text);
  return item;
}

Layout Layout::imageFile(std::string identifier, std::filesystem::path path) {
  Layout item = Item(Kind::kImage, std::move(identifier));
  item.image = std::move(path);
  return item;
}

Layout Layout::statusLine(std::string identifier) {
  return Item(Kind::kStatusLine, std::move(identifier));
}

Layout Layout::engineView(std::string identifier, ViewSize size) {
  Layout item = Item(Kind::kEngineView, std::move(identifier));
  item.size = size;
  item.expands = true;
  return item;
}

Layout Layout::button(std::string identifier, std::string title) {
  Layout item = Item(Kind::kButton, std::move(identifier));
  item.text = std::move(title);
  return item;
}

Layout Layout::richText(std::string identifier, std::vector<TextRun> runs) {
  Layout item = Item(Kind::kRichText, std::move(identifier));
  item.runs = std::move(runs);
  return item;
}

Layout Layout::textField(std::string identifier) {
  return Item(Kind::kTextField, std::move(identifier));
}

Layout Layout::list(std::string identifier) {
  Layout item = Item(Kind::kList, std::move(identifier));
  item.expands = true;
  return item;
}

Layout Layout::outline(std::string identifier) {
  Layout item = Item(Kind::kOutline, std::move(identifier));
  item.expands = true;
  return item;
}

Layout Layout::table(std::string identifier, std::vector<TableColumn> columns) {
  Layout item = Item(Kind::kTable, std::move(identifier));
  item.columns = std::move(columns);
  item.expands = true;
  return item;
}
Layout Layout::comboBox(std::string identifier) { return Item(Kind::kComboBox, std::move(identifier)); }

Layout Layout::webView(std::string identifier) {
  Layout item = Item(Kind::kWebView, std::move(identifier));
  item.expands = true;
  return item;
}

Layout Layout::checkBox(std::string identifier, std::string title) {
  Layout item = Item(Kind::kCheckBox, std::move(identifier));
  item.text = std::move(title);
  return item;
}

double shownFraction(double fraction) {
  if (std::isnan(fraction)) return 0;
  return std::clamp(fraction, 0.0, 1.0);
}

Layout Layout::progress(std::string identifier) { return Item(Kind::kProgress, std::move(identifier)); }

Layout Layout::tabs(std::string identifier, std::vector<Layout> pages) {
  Layout item = Item(Kind::kTabs, std::move(identifier));
  item.children = std::move(pages);
  return item;
}

Layout Layout::popUpButton(std::string identifier) { return Item(Kind::kPopUpButton, std::move(identifier)); }

Layout Layout::radioGroup(std::string identifier, std::vector<std::string> titles) {
  Layout item = Item(Kind::kRadioGroup, std::move(identifier));
  item.items = std::move(titles);
  return item;
}

const char* layoutKindName(Layout::Kind kind) {
  switch (kind) {
    case Layout::Kind::kBox: return "box";
    case Layout::Kind::kLabel: return "label";
    case Layout::Kind::kImage: return "image";
    case Layout::Kind::kStatusLine: return "statusLine";
    case Layout::Kind::kEngineView: return "engineView";
    case Layout::Kind::kButton: return "button";
    case Layout::Kind::kRichText: return "richText";
    case Layout::Kind::kTextField: return "textField";
    case Layout::Kind::kList: return "list";
    case Layout::Kind::kOutline: return "outline";
    case Layout::Kind::kTable: return "table";
    case Layout::Kind::kComboBox: return "comboBox";
    case Layout::Kind::kWebView: return "webView";
    case Layout::Kind::kCheckBox: return "checkBox";
    case Layout::Kind::kProgress: return "progress";
    case Layout::Kind::kTabs: return "tabs";
    case Layout::Kind::kPopUpButton: return "popUpButton";
    case Layout::Kind::kRadioGroup: return "radioGroup";
  }
  return "?";
}

}  // namespace platform::ui
