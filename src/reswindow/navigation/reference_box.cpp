/*
 * Keeps the text and the reference list that navigation hands to the box. Each reference is
 * rendered on first request and the result kept, so showing one entry costs one rendering. A new
 * list is stored before its shown text goes through show, which posts only when the text differs.
 */
#include "reswindow/navigation/reference_box.h"

#include <utility>

#include "platform/notification_center.h"

namespace reswindow {

// An index past the end falls back to 0: with 3 references, shown 5 becomes 0.
ComboReferences::ComboReferences(std::vector<std::string> references, std::size_t shown, Render render)
    : references_(std::move(references)),
      rendered_(references_.size()),
      done_(references_.size(), false),
      shown_(shown < references_.size() ? shown : 0),
      render_(std::move(render)) {}

const std::string& ComboReferences::rendered(std::size_t index) {
  // done_ is kept apart because a reference may render to an empty string.
  if (!done_[index]) {
    rendered_[index] = render_ ? render_(references_[index]) : references_[index];
    done_[index] = true;
  }
  return rendered_[index];
}

const std::string& ComboReferences::shownText() { return references_.empty() ? none_ : rendered(shown_); }

const std::vector<std::string>& ComboReferences::renderedList() {
  for (std::size_t i = 0; i < references_.size(); ++i) rendered(i);
  return rendered_;
}

PlainReferenceBox::PlainReferenceBox(platform::NotificationCenter* center, std::function<std::string()> windowKey)
    : center_(center), windowKey_(std::move(windowKey)) {}

void PlainReferenceBox::show(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  if (center_ != nullptr)
    center_->post({.name = kPassageDidChangeNotification, .object = windowKey_ ? windowKey_() : std::string()});
}

void PlainReferenceBox::setPassageText(const std::string& text) { show(text); }

void PlainReferenceBox::setPassageComboValue(ComboReferences references) {
  combo_.reset();
  if (references.empty()) {
    show(std::string());
    return;
  }
  // A copy, since shownText refers into references, which the next line moves away.
  const std::string shown = references.shownText();
  combo_.emplace(std::move(references));
  show(shown);
}

std::vector<std::string> PlainReferenceBox::comboList() {
  if (!combo_) return {};
  return combo_->renderedList();
}

}  // namespace reswindow
