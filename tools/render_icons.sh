#!/bin/sh
# Renders the program's PNG icons from assets/tessaro.svg; run it after changing the drawing.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert (imagemagick).
#   tools/render_icons.sh
set -eu
cd "$(dirname "$0")/../assets"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for size in 48 128; do
  rsvg-convert -w "$size" -h "$size" tessaro.svg -o "tessaro-$size.png"
done

# The window's own icon is a palette picture: 8 bits per pixel, one colour marked transparent.
# The drawing's outer edge lies on whole pixels at 64 px, so nothing is lost to the on/off mask.
# -strip keeps ImageMagick's time stamps out, so an unchanged drawing gives an unchanged file.
rsvg-convert -w 64 -h 64 tessaro.svg -o "$tmp/64.png"
convert "$tmp/64.png" -strip -colors 255 -define png:bit-depth=8 PNG8:tessaro-64.png
