#!/usr/bin/env bash
# The user guide's pictures show the program as it is: scripts/guide-pictures makes them
# afresh from the Release program into OUTDIR, and each must be the committed one in
# docs/pictures. A change of the window or the skin fails here until the pictures are
# remade with scripts/guide-pictures.
#
#   guidePicturesMatchTheProgram.sh OUTDIR
#
# The pictures are made the same on every run (the pointer off every window, the pictured
# window focused and settled) and kept without loss, so the comparison can be close: a
# pixel counts as changed when it is more than 1% off (two or three levels of 255; a
# processor that rounds a gradient or an edge otherwise stays inside that), and a picture
# is stale when more than 10 pixels changed (a changed word, a key's hover state or a
# moved knob pointer is hundreds).
set -uo pipefail
out=${1:?usage: guidePicturesMatchTheProgram.sh OUTDIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
fuzz=1%
most=10
rm -rf "$out"
"$root/scripts/guide-pictures" "$out"
made=$?
mkdir -p "$out/diff"
stale=()
for committed in "$root"/docs/pictures/*.png; do
  name=$(basename "$committed")
  fresh="$out/$name"
  if [[ ! -f "$fresh" ]]; then
    stale+=("$name (not made)")
    continue
  fi
  if [[ "$(identify -format '%wx%h' "$committed")" != "$(identify -format '%wx%h' "$fresh")" ]]; then
    stale+=("$name (size $(identify -format '%wx%h' "$committed") became $(identify -format '%wx%h' "$fresh"))")
    continue
  fi
  # compare prints the count of changed pixels on stderr.
  differing=$(compare -metric AE -fuzz "$fuzz" "$committed" "$fresh" "$out/diff/$name" 2>&1 >/dev/null)
  pixels=$(identify -format '%[fx:w*h]' "$committed")
  if ! awk -v d="${differing%% *}" -v most="$most" 'BEGIN { exit !(d ~ /^[0-9.e+]+$/ && d + 0 <= most) }'; then
    stale+=("$name ($differing of $pixels pixels differ, see $out/diff/$name)")
  fi
done
for fresh in "$out"/*.png; do
  [[ -f "$fresh" && ! -f "$root/docs/pictures/$(basename "$fresh")" ]] && stale+=("$(basename "$fresh") (made, not in docs/pictures)")
done
if ((${#stale[@]} > 0)); then
  printf 'Stale guide picture: %s\n' "${stale[@]}"
  echo "Remake them with scripts/guide-pictures (after ./run) and commit docs/pictures."
  exit 1
fi
((made == 0)) || { echo "scripts/guide-pictures failed (its output is above)"; exit 1; }
echo "All $(ls "$root"/docs/pictures/*.png | wc -l) guide pictures match the program."
