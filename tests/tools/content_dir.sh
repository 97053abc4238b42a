#!/usr/bin/env bash
# leveltool finds the content folder the way the game does: --content, else $MISSINGLINE_CONTENT,
# else the content/ folder near the executable, whatever the working folder.
#   content_dir.sh LEVELTOOL SOURCE_DIR
set -uo pipefail
tool=$1
src=$2
fixture="$src/tests/data/play"  # its level 1 has no solution, so the answer names the folder
away=$(mktemp -d)
trap 'rm -rf "$away"' EXIT
cd "$away" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

shipped=$("$tool" --content "$src/content" solution 1) || fail "the shipped level 1 has no solution"
found=$(env -u MISSINGLINE_CONTENT "$tool" solution 1) || fail "no content found from $away"
[ "$found" = "$shipped" ] || fail "without a setting it did not use the checkout's content/"

# A copy of the tool with a content folder beside it takes that one over the source tree's.
mkdir -p "$away/install" && cp "$tool" "$away/install/leveltool" && cp -r "$fixture" "$away/install/content"
err=$(env -u MISSINGLINE_CONTENT "$away/install/leveltool" solution 1 2>&1 >/dev/null)
grep -q "$away/install/content/Level/level1.json" <<<"$err" \
  || fail "the content folder beside the executable was not used: $err"

err=$(MISSINGLINE_CONTENT="$fixture" "$tool" solution 1 2>&1 >/dev/null)
grep -q "$fixture/Level/level1.json" <<<"$err" || fail "\$MISSINGLINE_CONTENT was not used: $err"
chosen=$(MISSINGLINE_CONTENT="$fixture" "$tool" --content "$src/content" solution 1) \
  || fail "--content did not win over \$MISSINGLINE_CONTENT"
[ "$chosen" = "$shipped" ] || fail "--content did not win over \$MISSINGLINE_CONTENT"
echo "ok: leveltool finds the content folder"
