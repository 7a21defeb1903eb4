#!/bin/sh
# Draws the search results window's toolbar images (24 by 24) and the
# status bar's small pause and play buttons (16 by 16), transparent, our own,
# into data/SearchResultsToolbar with ImageMagick, in the resource toolbar's
# manner. The committed PNGs are the ones the program uses; run this only to
# change them:
#   devtools/make_search_results_images.sh [output folder]
set -eu
out=${1:-$(dirname "$0")/../data/SearchResultsToolbar}
mkdir -p "$out"
ink='#3c3c3c'

draw() {  # name, size, then ImageMagick drawing options
  name=$1
  size=$2
  shift 2
  convert -size "$size" xc:none -strokewidth 2 "$@" -strip "PNG32:$out/$name"
}

# The target: a magnifying glass, grey when off, red when held.
draw ToolbarSearchTarget_Off.png 24x24 -fill none -stroke '#8a8a8a' -draw 'circle 10,10 10,3' \
  -strokewidth 3 -draw 'line 15,15 21,21'
draw ToolbarSearchTarget_On.png 24x24 -fill '#f3c7c7' -stroke '#c62828' -draw 'circle 10,10 10,3' \
  -strokewidth 3 -draw 'line 15,15 21,21'
draw ToolbarPrevious.png 24x24 -fill "$ink" -stroke none -draw 'polygon 4,16 20,16 12,5' -draw 'rectangle 4,18 20,20'
draw ToolbarNext.png 24x24 -fill "$ink" -stroke none -draw 'rectangle 4,4 20,6' -draw 'polygon 4,8 20,8 12,19'
draw ToolbarPause.png 24x24 -fill "$ink" -stroke none -draw 'rectangle 6,4 10,20' -draw 'rectangle 14,4 18,20'
draw ToolbarPlay.png 24x24 -fill '#2e8b3a' -stroke none -draw 'polygon 7,4 7,20 20,12'
draw ToolbarStop.png 24x24 -fill '#c62828' -stroke none -draw 'roundrectangle 5,5 19,19 2,2'
draw SmallPauseButton.png 16x16 -fill "$ink" -stroke none -draw 'rectangle 4,3 6,13' -draw 'rectangle 9,3 11,13'
draw SmallPlayButton.png 16x16 -fill '#2e8b3a' -stroke none -draw 'polygon 5,3 5,13 13,8'
