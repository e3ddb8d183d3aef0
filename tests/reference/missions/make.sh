#!/bin/sh
# Regenerates the mission reference pictures: plays make.kds headless at a 16:10 tablet, the
# desktop shape, a tall phone and a 4:3 tablet, and files the pictures here as NAME_WxH.png at
# half size on each side (averaged, like the picture tests store theirs).
#   tests/reference/missions/make.sh [path/to/kadiro] [output folder]
set -e
here=$(cd "$(dirname "$0")" && pwd)
kadiro=${1:-$here/../../../build/kadiro}
out=${2:-$here}
keep="board read asked data operation calc_time drill verify_formula final handover complete"
for size in 1280x800 1600x900 2340x1080 2048x1536; do
  work=$(mktemp -d)
  if ! (cd "$work" && "$kadiro" --headless --size "$size" --data-dir "$work/data" --seed 1 \
          --script "$here/make.kds" > "$work/out.txt" 2>&1); then
    cat "$work/out.txt"
    exit 1
  fi
  for n in $keep; do
    convert "$work/$n.png" -filter Box -resize 50% -strip "$out/${n}_$size.png"
  done
  rm -rf "$work"
done
