#!/bin/sh
# Draws the library tree's row icons (16 by 16, transparent, our own) into
# data/MyLibrary with ImageMagick: an author (head and shoulders), a subject
# folder and a closed book. The committed PNGs are the ones the program
# uses; run this only to change them:
#   devtools/make_library_icons.sh [output folder]
set -eu
out=${1:-$(dirname "$0")/../data/MyLibrary}
mkdir -p "$out"

draw() {  # name, then ImageMagick drawing options
  name=$1
  shift
  convert -size 16x16 xc:none -strokewidth 1 "$@" -strip "PNG32:$out/$name"
}

draw MyLibraryAuthor.png -fill '#5a6f8c' -stroke none -draw 'circle 8,5 8,2' \
  -draw 'roundrectangle 2,10 14,17 4,4'
draw MyLibraryFolder.png -fill '#d9a53f' -stroke '#9c7424' -draw 'polygon 1,3 6,3 7,5 15,5 15,14 1,14 1,3' \
  -stroke none -fill '#f0c463' -draw 'rectangle 2,7 14,13'
draw MyLibraryBook.png -fill '#8c2f2f' -stroke '#5c1c1c' -draw 'rectangle 3,1 13,14' \
  -stroke none -fill '#f4ecd8' -draw 'rectangle 4,13 13,15' -fill '#e0c060' -draw 'rectangle 6,4 11,5'
