#!/bin/sh
# xvfb.sh COMMAND [ARGS...]: runs COMMAND on an X display of its own.
# Xvfb chooses a free display number itself (-displayfd), so tests running in
# parallel never pick the same one, as "xvfb-run -a" can.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/kavxvfb.XXXXXX") || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
tries=0
until [ -s "$dir/display" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 500 ]; then
    echo "xvfb.sh: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.02
done
DISPLAY=:$(cat "$dir/display")
export DISPLAY
"$@"
