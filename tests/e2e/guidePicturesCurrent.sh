#!/usr/bin/env bash
# The user guide's pictures show the program as it is: scripts/guide-pictures makes them
# afresh from the Release program into OUTDIR, and each must match the committed one in
# docs/pictures but for a few pixels (a meter's flicker). A change of the window or the
# skin fails here until the pictures are remade with scripts/guide-pictures.
#
#   guidePicturesCurrent.sh OUTDIR
set -uo pipefail
out=${1:?usage: guidePicturesCurrent.sh OUTDIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$out"
"$root/scripts/guide-pictures" "$out" || exit 1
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
  # compare prints the count of differing pixels on stderr.
  differing=$(compare -metric AE -fuzz 2% "$committed" "$fresh" "$out/diff-$name" 2>&1 >/dev/null)
  pixels=$(identify -format '%[fx:w*h]' "$committed")
  if ! awk -v d="${differing%% *}" -v n="$pixels" 'BEGIN { exit !(d + 0 <= n / 200) }'; then
    stale+=("$name ($differing of $pixels pixels differ, see diff-$name)")
  fi
done
if ((${#stale[@]} > 0)); then
  printf 'Stale guide picture: %s\n' "${stale[@]}"
  echo "Remake them with scripts/guide-pictures (after ./run) and commit docs/pictures."
  exit 1
fi
echo "All $(ls "$root"/docs/pictures/*.png | wc -l) guide pictures match the program."
