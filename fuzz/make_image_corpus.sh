#!/usr/bin/env bash
# Writes the seed inputs of image_reader_fuzzer into image_reader_corpus/: small images of every
# kind the reader takes or refuses. Usage: fuzz/make_image_corpus.sh path/to/ovantra-render
set -euo pipefail
render=$(realpath "$1")
out="$(dirname "$0")/image_reader_corpus"
mkdir -p "$out"
cd "$out"
convert=/usr/bin/convert
# -strip: no dates or text chunks, so the seeds come out the same on every run.
im=("$convert" -size 7x5 gradient:red-blue -strip)

"$render" ellipse --a 3 --b 2 --angle 0.3 --out indexed-8bit.png >/dev/null
"$render" ellipse --a 3 --b 2 --angle 0.3 --out ours-8bit.bmp >/dev/null
"${im[@]}" -colorspace Gray -depth 8 -define png:color-type=0 grey-8bit.png
"${im[@]}" -colorspace Gray -depth 16 -define png:color-type=0 grey-16bit.png
"${im[@]}" -depth 8 -define png:color-type=2 rgb-8bit.png
"${im[@]}" -colors 2 -define png:color-type=3 -define png:bit-depth=1 indexed-1bit.png
"${im[@]}" -colors 16 -define png:color-type=3 -define png:bit-depth=8 -interlace PNG \
  indexed-interlaced.png
"${im[@]}" BMP3:rgb-24bit.bmp
"${im[@]}" -colors 16 -type Palette -compress RLE BMP3:indexed-rle8.bmp
head -c 100 indexed-8bit.png >indexed-truncated.png
