#!/bin/sh
# Draws the resource window's toolbar images (24 by 24, transparent, our
# own) into data/ResourceToolbar, and the study reports' into
# data/ReportToolbar, with ImageMagick. The committed PNGs are the ones the
# program uses; run this only to change them:
#   devtools/make_toolbar_images.sh [output folder] [report output folder]
set -eu
out=${1:-$(dirname "$0")/../data/ResourceToolbar}
reports=${2:-$(dirname "$0")/../data/ReportToolbar}
mkdir -p "$out" "$reports"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
ink='#3c3c3c'

draw() {  # name, then ImageMagick drawing options
  name=$1
  shift
  convert -size 24x24 xc:none -strokewidth 2 "$@" -strip "PNG32:$out/$name"
}

draw ToolbarBack.png -fill "$ink" -stroke none -draw 'polygon 16,4 16,20 5,12'
draw ToolbarForward.png -fill "$ink" -stroke none -draw 'polygon 8,4 8,20 19,12'
draw ToolbarPrevious.png -fill "$ink" -stroke none -draw 'polygon 4,16 20,16 12,5' -draw 'rectangle 4,18 20,20'
draw ToolbarNext.png -fill "$ink" -stroke none -draw 'rectangle 4,4 20,6' -draw 'polygon 4,8 20,8 12,19'
draw ToolbarGo.png -fill '#2e8b3a' -stroke none -draw 'circle 12,12 12,2' \
  -fill white -draw 'polygon 17,12 12,7 12,10 7,10 7,14 12,14 12,17'
draw ToolbarActiveIndex.png -fill none -stroke "$ink" -draw 'line 9,6 20,6' -draw 'line 9,12 20,12' \
  -draw 'line 9,18 20,18' -fill "$ink" -stroke none -draw 'circle 5,6 5,4' -draw 'circle 5,12 5,10' \
  -draw 'circle 5,18 5,16'
draw ToolbarReferenceTarget_Off.png -fill none -stroke '#8a8a8a' -draw 'circle 12,12 12,3' \
  -draw 'circle 12,12 12,7' -fill '#8a8a8a' -stroke none -draw 'circle 12,12 12,10'
draw ToolbarReferenceTarget_On.png -fill none -stroke '#c62828' -draw 'circle 12,12 12,3' \
  -draw 'circle 12,12 12,7' -fill '#c62828' -stroke none -draw 'circle 12,12 12,10'
draw ToolbarReferenceLocations.png -fill "$ink" -stroke none -draw 'circle 12,9 12,3' \
  -draw 'polygon 7,11 17,11 12,21' -fill white -draw 'circle 12,9 12,6'
draw ToolbarToggleContentsPane_L.png -fill none -stroke "$ink" -draw 'rectangle 3,4 21,20' \
  -fill "$ink" -stroke none -draw 'rectangle 3,4 9,20'
draw object.png -fill none -stroke "$ink" -draw 'rectangle 5,5 19,19' -draw 'line 5,5 19,19' -draw 'line 19,5 5,19'
# The link images: two chain links, apart for none, joined with the set's
# letter for A, B and C.
draw ToolbarWindowLink_Off.png -fill none -stroke '#8a8a8a' -draw 'roundrectangle 2,8 11,16 4,4' \
  -draw 'roundrectangle 13,8 22,16 4,4'
for set in A B C; do
  draw "ToolbarWindowLink_$set.png" -fill none -stroke '#1e5aa8' -draw 'roundrectangle 1,12 12,20 4,4' \
    -draw 'roundrectangle 8,12 19,20 4,4' -fill '#1e5aa8' -stroke none -font "$font" -pointsize 11 \
    -gravity northeast -annotate +1+0 "$set"
done

# The study reports' passage box: Go, Previous, Next, Properties, and the
# round help button.
out=$reports
draw ToolbarGo.png -fill '#2e8b3a' -stroke none -draw 'circle 12,12 12,2' \
  -fill white -draw 'polygon 17,12 12,7 12,10 7,10 7,14 12,14 12,17'
draw ToolbarPrevious.png -fill "$ink" -stroke none -draw 'polygon 15,4 15,20 5,12' -draw 'rectangle 17,4 19,20'
draw ToolbarNext.png -fill "$ink" -stroke none -draw 'rectangle 5,4 7,20' -draw 'polygon 9,4 9,20 19,12'
draw ToolbarProperties.png -fill none -stroke "$ink" -draw 'line 4,7 20,7' -draw 'line 4,12 20,12' \
  -draw 'line 4,17 20,17' -fill white -draw 'circle 9,7 9,5' -draw 'circle 15,12 15,10' -draw 'circle 8,17 8,15'
draw ToolbarHelp.png -fill '#f4f4f4' -stroke '#8a8a8a' -strokewidth 1 -draw 'circle 12,12 12,2' \
  -fill '#1e5aa8' -stroke none -font "$font" -pointsize 14 -gravity center -annotate +0+0 '?'
# The passage in all versions' Bible Text Only switch: a page of text lines,
# blue with a note mark beside it while it offers to show notes and headings
# (_Off, shown while Bible text only is on), grey without one (_On).
draw ToolbarBibleTextOnly_Off.png -fill white -stroke '#1e5aa8' -strokewidth 1 -draw 'rectangle 4,3 16,21' \
  -stroke '#1e5aa8' -draw 'line 6,7 14,7' -draw 'line 6,11 14,11' -draw 'line 6,15 14,15' \
  -fill '#c62828' -stroke none -draw 'circle 19,8 19,5'
draw ToolbarBibleTextOnly_On.png -fill white -stroke "$ink" -strokewidth 1 -draw 'rectangle 4,3 16,21' \
  -stroke "$ink" -draw 'line 6,7 14,7' -draw 'line 6,11 14,11' -draw 'line 6,15 14,15'
