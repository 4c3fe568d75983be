#!/usr/bin/env bash
# Runs a desktop test program on a screen of its own: an Xvfb server and a
# real window manager, both started here and ended when the program ends.
# Usage: desktop.sh WINDOW_MANAGER PROGRAM [ARGS...]
# CORVANE_SCREEN sets the screen's size in pixels (default 1600x1000).
# Without the server or the window manager the test is skipped (exit 77),
# except under CI=true, where it fails.
set -u
wm=${1:?usage: desktop.sh WINDOW_MANAGER PROGRAM [ARGS...]}
shift
missing=""
tools="Xvfb $wm"
[ "$wm" = xfwm4 ] && tools="$tools dbus-daemon"
for tool in $tools; do
    command -v "$tool" >/dev/null || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    echo "Missing:$missing"
    [ "${CI:-}" = "true" ] && exit 1
    echo "Skipped: the desktop tests need $tools"
    exit 77
fi
run=$(mktemp -d)
server=""
manager=""
bus=""
cleanup() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    # A window manager caught in its own shutdown (Fluxbox may hang on a
    # window of 65534 pixels) is ended all the same.
    if [ -n "$manager" ]; then
        for _ in $(seq 50); do
            kill -0 "$manager" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$manager" 2>/dev/null
    fi
    wait 2>/dev/null
    # The window manager's settings service leaves with its bus.
    [ -n "$bus" ] && kill "$bus" 2>/dev/null
    rm -rf "$run"
}
trap cleanup EXIT
# The server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 "${CORVANE_SCREEN:-1600x1000}x24" -nolisten tcp -noreset 3>"$run/display" >"$run/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 600); do
    [ -s "$run/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$run/display" ]; then
    echo "Xvfb did not start:"; cat "$run/xvfb.log"
    exit 1
fi
export DISPLAY=":$(head -1 "$run/display")"
# The window manager with its own defaults: nothing of the user's settings,
# and none written where the user's are.
mkdir -p "$run/home" "$run/runtime"
chmod 700 "$run/runtime"
own_home=(HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" XDG_DATA_HOME="$run/home/.local/share"
    XDG_RUNTIME_DIR="$run/runtime")
# Xfwm4 reads its settings from a service on a D-Bus session (xfconf): a
# bus of its own, ended with it; the bus starts the service with its own
# home.
address=disabled:
if [ "$wm" = xfwm4 ]; then
    env "${own_home[@]}" dbus-daemon --session --fork --print-address=3 --print-pid=4 \
        3>"$run/bus" 4>"$run/bus.pid" 2>"$run/bus.log"
    address=$(head -1 "$run/bus")
    bus=$(head -1 "$run/bus.pid")
    if [ -z "$address" ]; then
        echo "dbus-daemon did not start:"; cat "$run/bus.log"
        exit 1
    fi
fi
env "${own_home[@]}" NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory DBUS_SESSION_BUS_ADDRESS="$address" \
    "$wm" >"$run/wm.log" 2>&1 &
manager=$!
# The program waits until the window manager manages the screen.
QT_QPA_PLATFORM=xcb CORVANE_DESKTOP="$wm" "$@"
status=$?
if [ "$status" -ne 0 ]; then
    echo "--- $wm said:"; tail -20 "$run/wm.log"
fi
exit "$status"
