#!/usr/bin/env bash
# Draws the program's own pictures with ImageMagick. The results are kept in the
# repository; run this again only to change them.
#   About3.bmp   256x176, the about window's picture (white is drawn transparent)
#   Logo.bmp     140x37, the "Distributed by" logo (white is drawn transparent)
#   rotamond.png 256x256 application icon, rotamond-48.png its small size
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
font=DejaVu-Sans-Bold

# Eight teams on a ring, the pairings of one round drawn between them.
ring() { # centre-x centre-y radius dot-radius
    local cx=$1 cy=$2 r=$3 d=$4 draw="" i
    local -a xs ys
    for i in 0 1 2 3 4 5 6 7; do
        xs[i]=$(awk -v c="$cx" -v r="$r" -v i="$i" 'BEGIN{printf "%d", c + r*sin(i*3.14159265/4)}')
        ys[i]=$(awk -v c="$cy" -v r="$r" -v i="$i" 'BEGIN{printf "%d", c - r*cos(i*3.14159265/4)}')
    done
    for p in "0 7" "1 6" "2 5" "3 4"; do
        set -- $p
        draw+="stroke #f39c12 stroke-width $((d / 3 + 1)) line ${xs[$1]},${ys[$1]} ${xs[$2]},${ys[$2]} "
    done
    for i in 0 1 2 3 4 5 6 7; do
        draw+="stroke #1f3a68 stroke-width 2 fill #2e6fbf circle ${xs[i]},${ys[i]} $((xs[i] + d)),${ys[i]} "
    done
    echo "$draw"
}

convert -size 256x176 xc:white \
    -draw "$(ring 128 84 64 11)" \
    -font "$font" -pointsize 11 -fill '#1f3a68' -stroke none \
    -gravity south -annotate +0+4 'every team meets every team' \
    BMP3:About3.bmp

convert -size 140x37 xc:white \
    -draw "$(ring 18 18 13 3)" \
    -font "$font" -pointsize 17 -fill '#1f3a68' -stroke none \
    -gravity west -annotate +38+0 'Rotamond' \
    BMP3:Logo.bmp

convert -size 256x256 xc:none \
    -fill '#1f3a68' -draw 'roundrectangle 8,8 247,247 40,40' \
    -fill white -stroke none -draw 'circle 128,128 128,24' \
    -draw "$(ring 128 128 76 14)" \
    PNG32:rotamond.png
convert rotamond.png -resize 48x48 PNG32:rotamond-48.png
