#include "text/langtable/table_state.h"

#include "text/fontmaps/font_map_list.h"

namespace {

struct OwnedState : LanguageTableState {
  // The font-map list is made first so that it is destroyed after this
  // state, whose Clear still empties it at exit.
  OwnedState() { (void)fontmap::FontMapCount(); }
  // Languages leave their groups while both are still alive.
  ~OwnedState() { Clear(); }
};

}  // namespace

LanguageTableState& TableState() {
  static OwnedState state;
  return state;
}

void LanguageTableState::Clear() {
  recent = {};
  nextSlot = 0;
  // Each language takes itself out of its group, and emptied groups go.
  while (!languages.empty()) languages.pop_back();
  groups.clear();
  collations.clear();
  phonetics.clear();
  classes.clear();
  types.clear();
  upperCasing.clear();
  lowerCasing.clear();
  firstLanguageValue = 0;
  fontmap::ClearFontMaps();
}
