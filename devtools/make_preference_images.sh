#!/bin/sh
# Draws the preferences window's toolbar pictures (32 by 32, transparent, our
# own) into data/Preferences with ImageMagick. The committed PNGs are the
# ones the program uses; run this only to change them:
#   devtools/make_preference_images.sh [output folder]
set -eu
out=${1:-$(dirname "$0")/../data/Preferences}
mkdir -p "$out"
ink='#3c3c3c'

draw() {  # name, then ImageMagick drawing options
  name=$1
  shift
  convert -size 32x32 xc:none -strokewidth 2 "$@" -strip "PNG32:$out/$name"
}

# General: a toggle switch over a slider.
draw PreferencesToolbarGeneral.png -fill '#4a90d9' -stroke none -draw 'roundrectangle 3,5 29,15 5,5' \
  -fill white -draw 'circle 23,10 23,6' -fill none -stroke "$ink" -draw 'line 4,24 28,24' \
  -fill "$ink" -stroke none -draw 'circle 11,24 11,20'
# Appearance: a capital A over a magnifying lens.
draw PreferencesToolbarAppearance.png -fill "$ink" -stroke none -draw 'polygon 3,27 10,5 14,5 21,27 17,27 12,11 7,27' \
  -draw 'rectangle 8,19 16,22' -fill none -stroke '#4a90d9' -strokewidth 3 -draw 'circle 23,17 23,11' \
  -draw 'line 27,22 30,29'
# Resource Paths: a folder with a book inside.
draw PreferencesToolbarResourcePaths.png -fill '#e8b04a' -stroke '#a8782a' -draw 'polygon 3,9 12,9 14,6 29,6 29,27 3,27' \
  -fill '#b03a2e' -stroke none -draw 'rectangle 11,12 21,24' -fill white -draw 'rectangle 13,14 19,15'
# WordLink: two chain links.
draw PreferencesToolbarWordLinking.png -fill none -stroke "$ink" -strokewidth 3 -draw 'roundrectangle 3,11 17,21 5,5' \
  -stroke '#4a90d9' -draw 'roundrectangle 15,11 29,21 5,5'
# Alerts: a bell.
draw PreferencesToolbarAlerts.png -fill '#e8b04a' -stroke '#a8782a' -draw 'path "M 8,23 C 8,10 10,6 16,6 C 22,6 24,10 24,23 Z"' \
  -draw 'rectangle 5,23 27,25' -fill '#a8782a' -stroke none -draw 'circle 16,28 16,26' -draw 'circle 16,5 16,3'
