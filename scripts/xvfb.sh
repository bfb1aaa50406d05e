# Sourced by the test scripts: start_xvfb FOLDER [Xvfb arguments...] starts
# an Xvfb of the caller's own on a display number it picks itself, keeps its
# notes in FOLDER, sets xvfb_pid and exports DISPLAY once the server answers.
start_xvfb() {
  local dir=$1
  shift
  exec 3>"$dir/display"
  Xvfb -displayfd 3 -nolisten tcp -noreset "$@" >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || { echo "Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$dir/display")"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}
