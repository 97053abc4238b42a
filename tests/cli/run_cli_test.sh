#!/usr/bin/env bash
# Runs one command-line check of the game executable.
#   run_cli_test.sh GAME CASE
# Each case runs the game in a fresh data folder and checks its exit code and output.
set -uo pipefail
game=$1
case_name=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $case_name: $*"; exit 1; }
run() {  # run ARGS... : sets rc, out, err
  "$game" --data-dir "$work/data" "$@" >"$work/out" 2>"$work/err"
  rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
# run_home ARGS... : like run, but with no --data-dir, HOME in the work folder and no
# XDG_DATA_HOME, so the game picks its own data folder.
run_home() {
  HOME="$work/home" XDG_DATA_HOME= "$game" "$@" >"$work/out" 2>"$work/err"
  rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; }
# A PNG's width and height: the big-endian words at bytes 16 and 20.
png_size() { echo $(( $(od -An -tu4 --endian=big -j16 -N4 "$1") )) $(( $(od -An -tu4 --endian=big -j20 -N4 "$1") )); }

case "$case_name" in
  frames)
    run --headless --frames 120
    [ $rc -eq 0 ] || fail "exit $rc: $err" ;;
  screenshot)
    run --headless --frames 5 --screenshot "$work/shot.png"
    [ $rc -eq 0 ] || fail "exit $rc: $err"
    is_png "$work/shot.png" || fail "no PNG written"
    [ "$(png_size "$work/shot.png")" = "540 960" ] || fail "not the 540 x 960 reference screen" ;;
  unwritable-screenshot)
    run --headless --frames 1 --screenshot "$work/no-such-folder/shot.png"
    [ $rc -eq 1 ] || fail "exit $rc, want 1"
    grep -q "cannot write the image '$work/no-such-folder/shot.png'" <<<"$err" || fail "unclear error: $err" ;;
  size)
    run --headless --frames 2 --size 1280x720 --screenshot "$work/wide.png"
    [ $rc -eq 0 ] || fail "exit $rc: $err"
    dims=$(png_size "$work/wide.png")
    [ "$dims" = "1280 720" ] || fail "picture is not 1280 x 720: $dims"
    run --headless --size 12x5
    [ $rc -eq 2 ] || fail "a size under 100 pixels: exit $rc, want 2"
    grep -q "WxH" <<<"$err" || fail "unclear error: $err" ;;
  unknown-option)
    run --headless --warp-speed
    [ $rc -eq 2 ] || fail "exit $rc, want 2"
    grep -q -- "--warp-speed" <<<"$err" || fail "error does not name the option: $err" ;;
  unreadable-script)
    run --script "$work/nope.txt"
    [ $rc -eq 2 ] || fail "exit $rc, want 2"
    grep -q "cannot read" <<<"$err" || fail "unclear error: $err" ;;
  unreadable-config)
    run --headless --config "$work/nope.json"
    [ $rc -eq 2 ] || fail "exit $rc, want 2"
    grep -q "cannot read" <<<"$err" || fail "unclear error: $err" ;;
  malformed-config)
    echo '{"packageId": ' >"$work/bad.json"
    run --headless --config "$work/bad.json"
    [ $rc -eq 2 ] || fail "exit $rc, want 2"
    grep -q "not valid JSON" <<<"$err" || fail "unclear error: $err" ;;
  refused-config)
    # Values of the wrong kind and unknown keys are named, never shown, and the game plays on.
    echo '{"accessKey": 48151623, "acessKey": "hush-hush-key", "environment": "PRODUCTION"}' >"$work/c.json"
    run --headless --frames 2 --config "$work/c.json"
    [ $rc -eq 0 ] || fail "exit $rc: $err"
    grep -q "'accessKey' in '$work/c.json' is refused" <<<"$out$err" || fail "accessKey not named: $out$err"
    grep -q "'environment' in '$work/c.json' is refused" <<<"$out$err" || fail "environment not named: $out$err"
    grep -q "unknown key 'acessKey'" <<<"$out$err" || fail "unknown key not named: $out$err"
    ! grep -qE "48151623|hush-hush-key|PRODUCTION" <<<"$out$err" || fail "a value reached the log: $out$err" ;;
  malformed-script)
    printf 'frames 1\n\nfly away\n' >"$work/s.txt"
    run --script "$work/s.txt"
    [ $rc -eq 2 ] || fail "exit $rc, want 2"
    grep -q "line 3" <<<"$err" || fail "error does not name line 3: $err" ;;
  script-directory)
    mkdir -p "$work/scripts"
    run --script "$work/scripts"
    [ $rc -eq 2 ] || fail "a folder as the script: exit $rc, want 2"
    grep -q "Is a directory" <<<"$err" || fail "unclear error: $err" ;;
  empty-data-dir)
    # Run with HOME in the work folder: a refusal that came too late would show up there.
    HOME="$work/home" XDG_DATA_HOME= "$game" --data-dir "" --headless --frames 1 >"$work/out" 2>"$work/err"
    rc=$?
    err=$(cat "$work/err")
    [ $rc -eq 2 ] || fail "exit $rc, want 2"
    grep -q -- "--data-dir" <<<"$err" || fail "error does not name the option: $err"
    [ ! -e "$work/home/.local/share/missingline" ] || fail "the user's data folder was used" ;;
  script-number-ranges)
    # Numbers beyond what a session can use are refused with their line, never run as 0.
    for line in "wait 1e30" "press 1e30 0" "frames 4294967296" "press 1e39 0" "wheel LevelGrid 99999999999" "settle nan"; do
      printf 'frames 1\n%s\n' "$line" >"$work/s.txt"
      run --script "$work/s.txt"
      [ $rc -eq 2 ] || fail "'$line': exit $rc, want 2"
      grep -q "line 2: .*: $line" <<<"$err" || fail "'$line': the line is not named: $err"
    done ;;
  script-line-echo)
    # A long line with control bytes comes back cut to a readable length and escaped.
    { printf 'frames 1\nfly\x01\x1b[31m\t'; head -c 500 /dev/zero | tr '\0' a; printf '\n'; } >"$work/s.txt"
    run --script "$work/s.txt"
    [ $rc -eq 2 ] || fail "exit $rc, want 2"
    line=$(grep "line 2" <<<"$err") || fail "the line is not named: $err"
    grep -q -F 'fly\x01\x1b[31m\taaa' <<<"$line" || fail "control bytes not escaped: $(cat -A <<<"$line")"
    grep -q -F 'aaa...' <<<"$line" || fail "the line is not cut: $line"
    [ ${#line} -lt 300 ] || fail "echo of ${#line} characters" ;;
  failed-expect)
    printf 'frames 2\nexpect-inactive LoadingBar\n' >"$work/s.txt"
    run --script "$work/s.txt"
    [ $rc -eq 1 ] || fail "exit $rc, want 1"
    grep -q "line 2" <<<"$err" && grep -q "is active" <<<"$err" || fail "unclear failure: $err" ;;
  solve)
    # Plays the fixture level to a solve, then reads the stored progress back.
    run --script "$here/../play/solve-fixture.txt" --screenshot "$work/end.png"
    [ $rc -eq 0 ] || fail "exit $rc: $err"
    is_png "$work/end.png" || fail "no PNG written"
    run --print-prefs
    # The progress, the interstitial counter (counted to 1 and back to 0: with the defaults every
    # solved level has its interstitial), the rating prompt's flags, and the remote
    # configuration's defaults stored on this first (offline) run.
    [ "${out%%,\"sc_remote_config\":*}" = '{"MatchPlayNumber":0,"isRate":0,"isVibrateOff":0,"isshowrate":0,"isturnOff":0,"muted":0,"reachedlevel":2' ] \
      || fail "stored progress: $out"
    grep -q '"sc_remote_config":"{\\"code\\":\\"\\",\\"msg\\":\\"\\",\\"data\\":{\\"indexShowAds\\":1,' <<<"$out" \
      || fail "no stored remote configuration: $out" ;;
  default-data-dir)
    # Progress goes where every earlier version kept it, and is read back from there.
    run_home --script "$here/../play/solve-fixture.txt"
    [ $rc -eq 0 ] || fail "exit $rc: $err"
    [ -f "$work/home/.local/share/missingline/prefs.db" ] || fail "no ~/.local/share/missingline/prefs.db"
    run_home --print-prefs
    grep -q '"reachedlevel":2' <<<"$out" || fail "stored progress not found again: $out"
    HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$game" --script "$here/../play/solve-fixture.txt" 2>"$work/err" \
      || fail "with XDG_DATA_HOME: $(cat "$work/err")"
    [ -f "$work/xdg/missingline/prefs.db" ] || fail "no \$XDG_DATA_HOME/missingline/prefs.db" ;;
  print-prefs-empty)
    run --print-prefs
    [ $rc -eq 0 ] || fail "exit $rc: $err"
    [ "$out" = "{}" ] || fail "want {}, got $out" ;;
  help)
    run --help
    [ $rc -eq 0 ] || fail "exit $rc"
    for opt in --headless --script --frames --data-dir --config --seed --screenshot --print-prefs; do
      grep -q -- "$opt" <<<"$out" || fail "--help does not list $opt"
    done ;;
  *) fail "unknown case" ;;
esac
echo "ok: $case_name"
