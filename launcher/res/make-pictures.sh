#!/usr/bin/env bash
# Draws the launcher's pictures (ImageMagick). The results are kept in the
# repository, so the build does not need ImageMagick; run this after a change.
set -euo pipefail
cd "$(dirname "$0")"
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
book=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# Background, 403 x 361: a banner with the product name and a drive, a white
# body for the links, a light footer.
convert -size 403x361 xc:white \
  \( -size 403x92 gradient:'#0b2540-#1d5a8e' \) -geometry +0+0 -composite \
  -fill '#f29c1f' -draw 'rectangle 0,92 403,95' \
  -fill '#e9eef3' -draw 'rectangle 0,343 403,361' \
  -fill '#c9d3dd' -draw 'rectangle 0,342 403,342' \
  -fill '#2a2f36' -draw 'roundrectangle 292,18 384,74 9,9' \
  -fill '#3d444d' -draw 'roundrectangle 296,22 380,70 7,7' \
  -fill '#59626d' -draw 'rectangle 300,60 376,62' \
  -fill '#4fc3ff' -draw 'circle 368,31 371,31' \
  -fill '#8f99a4' -draw 'circle 310,31 312,31' \
  -font "$bold" -pointsize 26 -fill white -annotate +20+44 'Halvenor' \
  -font "$book" -pointsize 12 -fill '#bcd7ef' -annotate +21+66 'Drive Software Installer' \
  -font "$book" -pointsize 10 -fill '#7d8a97' -annotate +20+356 'Software for your Halvenor drive' \
  -type TrueColor BMP3:background.bmp

# Reader badge, 88 x 31, and its highlighted twin.
badge() {
  convert -size 88x31 xc:white \
    -fill "$1" -stroke "$2" -strokewidth 1 -draw 'roundrectangle 0,0 87,30 6,6' \
    -stroke none -fill white -draw 'polygon 8,6 18,6 22,10 22,25 8,25' \
    -fill "$1" -draw 'polygon 18,6 18,10 22,10' \
    -fill "$1" -draw 'rectangle 11,13 19,14' -draw 'rectangle 11,17 19,18' -draw 'rectangle 11,21 17,22' \
    -font "$bold" -pointsize 9 -fill white -annotate +28+14 'Get PDF' \
    -annotate +28+25 'Reader' \
    -type TrueColor BMP3:"$3"
}
badge '#b3122b' '#7d0c1e' reader.bmp
badge '#e0263f' '#ffd34d' reader-hot.bmp

# Bullet, 12 x 12.
convert -size 12x12 xc:white -fill '#1d5a8e' -draw 'circle 5.5,5.5 5.5,1.5' \
  -type TrueColor BMP3:bullet.bmp

# Application icon: a drive with its light, at 32 and 16 pixels.
drive() {
  convert -size "$1x$1" xc:none \
    -fill '#2a2f36' -draw "roundrectangle 1,$(($1/5)) $(($1-2)),$(($1-$1/5)) $(($1/8)),$(($1/8))" \
    -fill '#4fc3ff' -draw "circle $(($1*3/4)),$(($1/2)) $(($1*3/4+$1/12+1)),$(($1/2))" \
    -fill '#8f99a4' -draw "rectangle $(($1/6)),$(($1*3/5)) $(($1/2)),$(($1*3/5+$1/16))" \
    "png32:$2"
}
drive 32 icon32.png
drive 16 icon16.png
convert icon16.png icon32.png caldrome.ico
rm -f icon16.png icon32.png
