// CEditMessage: the record the display window sends its parent when the
// mouse enters or leaves a hot spot. It lives on the sender's stack for the
// duration of the send; the receiver reads it during the call only.
#pragma once

#include <cstdint>

#include "core/collections/object.h"
#include "layout/winsys/geometry.h"

class CHotSpot;

class CEditMessage : public CObject {
 public:
  static constexpr std::int32_t kEntered = 8;
  static constexpr std::int32_t kLeft = 16;

  MFCObjectType GetObjectType() const override { return MFCObjectType::EditMessage; }

  std::uint32_t controlId = 0;
  std::int32_t code = 0;
  // Screen coordinates; 0 when the mouse left.
  CPoint point;
  std::int32_t reserved = 0;
  // Null when the mouse left.
  CHotSpot* hotSpot = nullptr;
};
