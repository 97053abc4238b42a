#!/usr/bin/env bash
# The shipped catalogue is exactly what the authoring data generates, and generating twice
# gives the same files.
#   catalogue_up_to_date.sh LEVELTOOL SOURCE_DIR
set -uo pipefail
tool=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in a b; do
  mkdir -p "$work/$run"
  "$tool" --authoring "$src/tools/authoring" --content "$work/$run" generate >/dev/null || { echo "FAIL: generate"; exit 1; }
  "$tool" --authoring "$src/tools/authoring" --content "$work/$run" catalogue >/dev/null || { echo "FAIL: catalogue"; exit 1; }
done
diff -r "$work/a" "$work/b" >/dev/null || { echo "FAIL: two runs differ"; exit 1; }
for f in catalogue.json catalogue-build.json; do
  cmp -s "$work/a/$f" "$src/content/$f" || { echo "FAIL: content/$f is not what the authoring data gives; run leveltool generate and catalogue"; exit 1; }
done
diff -r "$work/a/Level" "$src/content/Level" >/dev/null || { echo "FAIL: content/Level is not what the authoring data gives; run leveltool generate"; exit 1; }
echo "ok: the catalogue is up to date"
