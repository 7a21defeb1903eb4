#!/bin/sh
# Draws the sample resources' front covers (48 by 64, our own) into
# devtools/swordimport/covers with ImageMagick: a cloth binding in the
# resource's colour, a gilt frame, its short title and a band at the foot.
# swordimport packs the committed PNGs byte for byte; run this only to
# change them:
#   devtools/swordimport/make_covers.sh [output folder]
set -eu
out=${1:-$(dirname "$0")/covers}
mkdir -p "$out"

cover() {  # file, binding colour, label, label size
  convert -size 48x64 "xc:$2" -fill none -stroke '#d8b860' -strokewidth 1 -draw 'rectangle 3,3 44,60' \
    -stroke none -fill '#d8b860' -draw 'rectangle 3,50 44,53' -fill '#000000' -fill '#00000040' \
    -draw 'rectangle 0,0 2,63' -fill '#f3e6c0' -font DejaVu-Sans-Bold -pointsize "$4" -gravity north \
    -annotate +0+16 "$3" -strip -define png:exclude-chunks=date,time "PNG24:$out/$1"
}

cover KJV.png '#7a1f24' KJV 12
cover WEB.png '#1f5a3a' WEB 12
cover StrongsGreek.png '#1f3a6e' 'Gk' 16
cover StrongsHebrew.png '#6e4a1f' 'Heb' 13
