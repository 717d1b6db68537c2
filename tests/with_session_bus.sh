#!/bin/sh
# with_session_bus.sh CONFIG TEST [ARG...]: runs TEST on a session bus of its
# own and ends the bus once TEST has ended. Without an address the bus library
# launches a bus for any program on X11 (dbus-launch --autolaunch), which
# outlives the run. The bus stays this shell's child, so whatever ends the
# run's processes on a timeout ends it too.
#
# The bus listens on an abstract socket of a random name, not in the run's
# private folder: that lies as deep as TMPDIR does, and a socket file's path
# may not exceed 107 bytes. The daemon fails rather than share a name, the
# name goes with the daemon, and the bus lets in only this user.
conf=$1
shift
[ -n "$XDG_RUNTIME_DIR" ] || exit 2
fifo=$XDG_RUNTIME_DIR/bus-address
log=$XDG_RUNTIME_DIR/bus.log
mkfifo "$fifo" || exit 2
name=zol-test-bus-$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n') || exit 2
# Its notes (as root it cannot raise its file limit in a container) are not
# the test's output; they are shown should it fail to start.
dbus-daemon --config-file="$conf" --address="unix:abstract=$name" --nofork --nopidfile --nosyslog \
    --print-address=3 3>"$fifo" 2>"$log" &
bus=$!
# The daemon prints its address once it listens; end of file if it failed.
read -r address <"$fifo"
rm -f "$fifo"
if [ -z "$address" ]; then
    wait $bus
    echo "with_session_bus.sh: the session bus does not start:" >&2
    cat "$log" >&2
    exit 2
fi
DBUS_SESSION_BUS_ADDRESS=$address "$@"
rc=$?
kill -TERM $bus
wait $bus
exit $rc
