// The input of the text range form fuzz programs: a u32 (little-endian)
// byte count f, f bytes of a saved form as UTF-8, then the title and its
// book index split as title_input.h says.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "core/unicode/ustring.h"
#include "core/util/runtime_error.h"
#include "title_input.h"

struct TextRangeFormInput {
  // False for an input too short to hold the count.
  bool Read(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return false;
    std::uint32_t formBytes = 0;
    std::memcpy(&formBytes, data, 4);
    const std::size_t rest = size - 4;
    const std::size_t taken = formBytes < rest ? formBytes : rest;
    form.assign_utf8(reinterpret_cast<const char*>(data + 4), static_cast<unicode::ustring::size_type>(taken));
    title = std::make_unique<TitleInput>(data + 4 + taken, rest - taken);
    return true;
  }

  unicode::ustring form;
  std::unique_ptr<TitleInput> title;
};

// Reads the input, opens its title as resource "HVR:Sample" and hands title
// and form to `use`. A damaged index or article record ends in the file
// layer's errors, as it does for every reader of the title.
template <class Use>
void WithFormAndTitle(const std::uint8_t* data, std::size_t size, Use&& use) {
  TextRangeFormInput input;
  if (!input.Read(data, size)) return;
  CTitle& title = *input.title->object;
  try {
    if (!title.Open()) return;
    title.SetStoredResourceId(u"HVR:Sample");
    use(title, input.form);
  } catch (const util::RuntimeError&) {
  }
}
