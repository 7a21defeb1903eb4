// What a display control hands a resource when asked for the interface id
// "KardoRes.KardoResourceDisplay" (the display's ProgID used as an id): the
// object the resource attaches itself to. A display that does not answer
// that id is never attached.
#pragma once

namespace KardoRes {

class CKardoResource;

class IKardoResourceDisplayAttach {
 public:
  // Shows the resource; `popup` tells a pop-up from a full display.
  virtual void Attach(CKardoResource* resource, bool popup) = 0;

 protected:
  IKardoResourceDisplayAttach() = default;
  ~IKardoResourceDisplayAttach() = default;
};

}  // namespace KardoRes
