// Interface ids as another translation unit sees them.
#include "core/interfaces/component_links.h"

InterfaceId UnknownIdSeenFromOtherUnit() { return IID_IUnknown; }
InterfaceId HasParentIdSeenFromOtherUnit() { return InterfaceIdOf<IQelHasParent>; }
