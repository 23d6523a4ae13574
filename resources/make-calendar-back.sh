#!/usr/bin/env bash
# Regenerates the month calendar's background picture (needs ImageMagick).
# A soft white-to-blue gradient with a thin frame and a hairline under the weekday row.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
convert -size 130x113 gradient:'#FFFFFF'-'#EEF3F9' \
    -fill none -stroke '#B8C4D2' -strokewidth 1 -draw 'rectangle 0,0 129,112' \
    -stroke '#E2E8F0' -draw 'line 4,18 125,18' \
    -alpha off -depth 8 -compress lzw CalendarBack.tiff
