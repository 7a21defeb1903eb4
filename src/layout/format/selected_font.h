// Selects a font into a context for a scope and puts the font selected
// before back at the end. The drawing layer hands back the font given, not
// the previous one, so the previous one is taken from the host view.
#pragma once

#include "layout/winsys/dc.h"

class SelectedFont {
 public:
  SelectedFont(CDC* dc, CFont* font)
      : view_(dc != nullptr ? dc->GetHostView() : nullptr),
        previous_(view_ != nullptr ? view_->selectedFont() : nullptr) {
    if (dc != nullptr) dc->SelectObject(font);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;
  ~SelectedFont() {
    if (view_ != nullptr) view_->selectFont(previous_);
  }

 private:
  platform::HostView* view_;
  const platform::DeviceFont* previous_;
};
