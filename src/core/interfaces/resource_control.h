// The selection, view and point interfaces of a displayed resource. This
// platform shows resources through the front end's own objects, so none of
// their operations is provided: each is a slot that answers -1
// (core/interfaces/unprovided.h).
#pragma once

#include "core/interfaces/unprovided.h"

#define VESTAMAR_CONTROL_INTERFACE(Name, Count) \
  VESTAMAR_DECLARE_INTERFACE(Name);              \
  class Name : public UnprovidedSlots<UnprovidedRoot<struct Name##Tag>, Count> {}

VESTAMAR_CONTROL_INTERFACE(IQelResourceTextRangePoint, 2);
VESTAMAR_CONTROL_INTERFACE(IQelResourceTextRangeSelect, 2);
VESTAMAR_CONTROL_INTERFACE(IQelResourceTextRangeView, 1);
VESTAMAR_CONTROL_INTERFACE(IQelResourceControlSelection, 3);
VESTAMAR_CONTROL_INTERFACE(IQelResourceControlSelectionClipboard, 1);
VESTAMAR_CONTROL_INTERFACE(IQelResourceControlSelectionText, 1);
VESTAMAR_CONTROL_INTERFACE(IQelResourceControlSelectionConvert, 4);
VESTAMAR_CONTROL_INTERFACE(IQelResourceControlSelectionPoint, 1);
VESTAMAR_CONTROL_INTERFACE(IQelResourceControlSelectionView, 1);
VESTAMAR_CONTROL_INTERFACE(IQelResourceControlSelectionFind, 1);

#undef VESTAMAR_CONTROL_INTERFACE

// Selection interfaces that no engine class implements; they exist so that
// asking for them has an id.
VESTAMAR_DECLARE_INTERFACE(IQelResourceControlSelectionElements);
class IQelResourceControlSelectionElements : public virtual IUnknown {};
VESTAMAR_DECLARE_INTERFACE(IQelResourceControlSelectionElementsEx);
class IQelResourceControlSelectionElementsEx : public virtual IUnknown {};
VESTAMAR_DECLARE_INTERFACE(IQelResourceControlSelectionElementsAll);
class IQelResourceControlSelectionElementsAll : public virtual IUnknown {};
VESTAMAR_DECLARE_INTERFACE(IQelResourceControlSelectionFields);
class IQelResourceControlSelectionFields : public virtual IUnknown {};
