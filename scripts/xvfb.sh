# Sourced by the test scripts.
#
# start_x_server FOLDER SERVER [arguments...] starts an X server of the
# caller's own (Xvfb, Xorg) on a display number it picks itself, keeps its
# notes in FOLDER, sets x_server_pid and exports DISPLAY once the server
# answers; it returns 1, saying why, when the server ends or has not answered
# within a minute (it answers within a second on an idle machine). The server
# never resets: one that resets when its last client leaves turns away a
# client connecting at that moment.
start_x_server() {
  local dir=$1 server=$2 deadline=$((EPOCHSECONDS + 60))
  shift 2
  exec 3>"$dir/display"
  "$server" -displayfd 3 -nolisten tcp -noreset "$@" >"$dir/server.log" 2>&1 &
  x_server_pid=$!
  exec 3>&-
  until [ -s "$dir/display" ]; do
    if ! kill -0 "$x_server_pid" 2>/dev/null || [ "$EPOCHSECONDS" -ge "$deadline" ]; then
      echo "$server did not start:" >&2
      tail -n 20 "$dir/server.log" >&2
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$dir/display")"
  until xdpyinfo >/dev/null 2>&1; do
    if ! kill -0 "$x_server_pid" 2>/dev/null || [ "$EPOCHSECONDS" -ge "$deadline" ]; then
      echo "$server does not answer on $DISPLAY:" >&2
      tail -n 20 "$dir/server.log" >&2
      return 1
    fi
    sleep 0.1
  done
}

start_xvfb() {
  local dir=$1
  shift
  start_x_server "$dir" Xvfb "$@"
}

# Stops the server start_x_server started, if any.
stop_x_server() {
  if [ -n "${x_server_pid:-}" ]; then
    kill "$x_server_pid" 2>/dev/null || true
    wait "$x_server_pid" 2>/dev/null || true
  fi
}
