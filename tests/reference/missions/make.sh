#!/bin/sh
# Regenerates the mission reference pictures: plays make.kds headless at the desktop shape and
# at a tall phone shape and files the pictures here as NAME_WxH.png.
#   tests/reference/missions/make.sh [path/to/kadiro]
set -e
here=$(cd "$(dirname "$0")" && pwd)
kadiro=${1:-$here/../../../build/kadiro}
keep="board read asked data operation calc_time drill verify_formula final handover complete"
for size in 1600x900 2340x1080; do
  work=$(mktemp -d)
  if ! (cd "$work" && "$kadiro" --headless --size "$size" --data-dir "$work/data" --seed 1 \
          --script "$here/make.kds" > "$work/out.txt" 2>&1); then
    cat "$work/out.txt"
    exit 1
  fi
  for n in $keep; do cp "$work/$n.png" "$here/${n}_$size.png"; done
  rm -rf "$work"
done
