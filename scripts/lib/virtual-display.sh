# A virtual X screen (Xvfb, 1600 x 900) for the scripts that show windows
# under Wine. Sourced, not run:
#
#   . "$root/scripts/lib/virtual-display.sh"
#   start_virtual_display 90 189 || echo "no display"
#
# starts one on the first display number of that range that no other run
# holds, waits until it takes connections, exports DISPLAY and sets
# virtual_display_pid (the caller ends it). Returns 1, with DISPLAY left as it
# was, when none could be started.
virtual_display_pid=

start_virtual_display() {
  local first=$1 last=$2 n
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
    virtual_display_pid=$!
    for _ in {1..50}; do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$virtual_display_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$virtual_display_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$virtual_display_pid" 2>/dev/null
    virtual_display_pid=
  done
  return 1
}
