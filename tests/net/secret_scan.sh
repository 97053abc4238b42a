#!/usr/bin/env bash
# Plays whole headless sessions of the game against the devserver with the development settings
# (tools/devserver/dev.json: the access key and the logging key), then again with every server
# refusing, and fails if any configured secret, or anything shaped like the push SDK's
# registration token, appears in what the game wrote to its standard output or error.
#   secret_scan.sh GAME DEVSERVER LEVELTOOL SOURCE_DIR
set -uo pipefail
game=$1
devserver=$2
leveltool=$3
src=$4
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: secret scan: $*"; exit 1; }

dev="$src/tools/devserver"
access_key=$(sed -n 's/.*"accessKey": *"\([^"]*\)".*/\1/p' "$dev/dev.json")
logging_key=$(sed -n 's/.*apikey=\([^"]*\)".*/\1/p' "$dev/dev.json")
[ -n "$access_key" ] && [ -n "$logging_key" ] || fail "no keys found in $dev/dev.json"

# The devserver on a free port, with its samples pointed at that port once it is known (it reads
# them again for every request).
mkdir -p "$work/moregames"
cp -r "$dev/moregames/icons" "$work/moregames/"
cp "$dev/remote_config.json" "$work/remote_config.json"
"$devserver" --port 0 --db "$work/records.db" --remote-config "$work/remote_config.json" \
  --moregames "$work/moregames" >"$work/devserver.out" 2>&1 &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\).*|\1|p' "$work/devserver.out")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || fail "the devserver did not start: $(cat "$work/devserver.out")"
sed "s/:8787/:$port/g" "$dev/remote_config.json" >"$work/remote_config.json"
sed "s/:8787/:$port/g" "$dev/moregames/android.xml" >"$work/moregames/android.xml"
sed "s/:8787/:$port/g" "$dev/dev.json" >"$work/dev.json"

# Launch, the main screen's icons and document, play, a solve, NEXT, the reports.
{
  printf 'settle\nwait 1.5\nsettle\nclick BtnPlay\nframes 2\n'
  "$leveltool" solution 1
  printf 'wait 2\nclick NextLv\nframes 2\nsettle\nwait 6\nsettle\n'
} >"$work/session.txt"

"$game" --config "$work/dev.json" --data-dir "$work/online" --script "$work/session.txt" \
  >"$work/online.out" 2>"$work/online.err"
rc=$?
[ $rc -eq 0 ] || fail "the online session ended with $rc: $(tail -5 "$work/online.err")"
requests=$(grep -c -- '->' "$work/devserver.out")
[ "$requests" -ge 5 ] || fail "the devserver heard only $requests requests"

# The same session with every server refusing: the failure paths log their addresses too.
kill "$server_pid" && wait "$server_pid" 2>/dev/null
server_pid=
"$game" --config "$work/dev.json" --data-dir "$work/offline" --script "$work/session.txt" \
  >"$work/offline.out" 2>"$work/offline.err"
rc=$?
[ $rc -eq 0 ] || fail "the offline session ended with $rc: $(tail -5 "$work/offline.err")"

logs=("$work/online.out" "$work/online.err" "$work/offline.out" "$work/offline.err")
grep -q "Received Registration Token" "${logs[@]}" || fail "push messaging never registered"
grep -q "Start Connect With: " "${logs[@]}" || fail "the transport never started"
lines=$(cat "${logs[@]}" | wc -l)
for secret in "$access_key" "$logging_key"; do
  if grep -n -F -- "$secret" "${logs[@]}"; then fail "a configured secret is in the log (above)"; fi
done
if grep -n -E 'sim:[0-9a-f]{16,}' "${logs[@]}"; then fail "a push token is in the log (above)"; fi
grep -h -- "->" "$work/devserver.out" | sed "s/^/devserver: /"
echo "secret scan: $lines log lines of two sessions, no access key, logging key or push token"
