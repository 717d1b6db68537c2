#!/usr/bin/env bash
# Every program the build puts in bin/ and tests/bin/, started as a person
# starts it: outside a run of the suite, on a home of its own made here (with
# the user's settings file, a comment line of theirs in it), from an empty
# working folder. What each must do is its kind (ZOL_BY_HAND in
# tests/CMakeLists.txt):
#   refuses         ends at once with 2, naming the ctest entries that run it
#   own-folders     without its folder says how it is used; with it writes
#                   there alone, and leaves nothing in TMPDIR whether it ends,
#                   is ended (SIGTERM, SIGINT, SIGHUP) or is killed (its
#                   next start removes what it left)
#   writes-nothing  runs
#   program         without its arguments says how it is used
#   the-program     the program itself, not run here
# and none changes the home, the settings file, the runtime folder, the
# working folder or TMPDIR.
#   by_hand_check.sh <build dir> <the programs: kind, file, entries a line>
set -uo pipefail
build=$1
list=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zol-by-hand-check.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
# Background programs get SIGINT as a shell's foreground program does.
set -m

user=$work/user
export HOME=$user/home XDG_CONFIG_HOME=$user/home/.config XDG_DATA_HOME=$user/home/.local/share \
       XDG_CACHE_HOME=$user/home/.cache XDG_RUNTIME_DIR=$user/runtime TMPDIR=$user/tmp
unset ZOL_TEST_RUN ZOL_SHARED_TMP ZOL_PROGRAM_DIR DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME/Kelvane" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '; kept by hand\n[Software/Kelvane/Tarvo%%20ZOL%%20Lumo/UP]\nHintPause=i:1000\n' \
  > "$XDG_CONFIG_HOME/Kelvane/Tarvo ZOL Lumo.ini"
here=$work/here
mkdir -p "$here"
cd "$here" || exit 1

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# What would show any change to the user's folders or the working folder (a
# folder's time changes with what is made and removed in it: its entries
# show what stays).
snapshot() {
  {
    find "$user" "$here" -type d -printf '%p %M\n'
    find "$user" "$here" ! -type d -printf '%p %M %s %T@\n'
  } | sort
  cat "$XDG_CONFIG_HOME/Kelvane/Tarvo ZOL Lumo.ini"
}
before=$(snapshot)
unchanged() {
  local now
  now=$(snapshot)
  if [ "$now" != "$before" ]; then
    fail "$1 changed the user's folders:"
    diff <(echo "$before") <(echo "$now") >&2
    # Put back for the next program.
    rm -rf "$TMPDIR" "$here"/* && mkdir -p "$TMPDIR"
    before=$(snapshot)
  fi
}

# run <file> <args>...: its status in $rc, its outputs in $work/out, $work/err.
run() {
  timeout -k 5 120 "$@" </dev/null >"$work/out" 2>"$work/err"
  rc=$?
}

# The program's own copy a by-hand program runs in: the child of `pid`.
program_of() {
  local pid=$1 child
  for _ in $(seq 3000); do
    read -r child _ < <(cat "/proc/$pid/task/$pid/children" 2>/dev/null || ps -o pid= --ppid "$pid")
    [ -n "$child" ] && { echo "$child"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}

# A by-hand program ended by `signal` sent as it runs, held first so that it
# cannot end by itself before the signal: nothing of it may stay.
ended_by() {
  local file=$1 signal=$2 name
  name=$(basename "$file")
  for attempt in 1 2 3 4 5; do
    "$file" "$work/pictures" </dev/null >/dev/null 2>"$work/err" &
    local pid=$! program
    if program=$(program_of "$pid") && kill -STOP "$program" 2>/dev/null; then
      kill -"$signal" "$pid"
      kill -CONT "$program"
      { wait "$pid"; } 2>/dev/null
      rc=$?
      [ "$signal" = KILL ] && return 0
      [ "$rc" -ne 0 ] || fail "$name ended by SIG$signal said all went well"
      [ -z "$(ls -A "$TMPDIR")" ] || fail "$name ended by SIG$signal left in TMPDIR: $(ls -A "$TMPDIR")"
      return 0
    fi
    { wait "$pid"; } 2>/dev/null
  done
  fail "$name never ran long enough to be sent SIG$signal"
}

checked=0
while IFS=$'\t' read -r kind file entries; do
  [ -n "$kind" ] || continue
  name=$(basename "$file")
  if [ ! -x "$file" ]; then
    fail "$name is not built ($file)"
    continue
  fi
  checked=$((checked + 1))
  case $kind in
    refuses)
      if [ -z "$entries" ]; then
        fail "$name: no ctest entry runs it (zol_test_starts)"
        continue
      fi
      pattern="^$entries\$"
      [[ $entries == *'|'* ]] && pattern="^($entries)\$"
      run "$file"
      expected="    ctest --test-dir '$build' -R '$pattern' --output-on-failure"
      if [ "$rc" -ne 2 ] || [ -s "$work/out" ] || ! head -n 1 "$work/err" | grep -q "^$name: not in a run of the test suite" \
         || ! grep -qxF -- "$expected" "$work/err"; then
        fail "$name ran outside a run (status $rc), or did not name its entries ($expected):"
        cat "$work/out" "$work/err" >&2
      fi
      ;;
    own-folders)
      run "$file"
      if [ "$rc" -ne 2 ] || ! head -n 1 "$work/err" | grep -q "^usage: $name <folder>"; then
        fail "$name without its folder did not say how it is used (status $rc):"
        cat "$work/out" "$work/err" >&2
      fi
      ;;
    writes-nothing)
      run "$file"
      [ "$rc" -eq 0 ] || { fail "$name failed ($rc):"; cat "$work/err" >&2; }
      ;;
    program)
      run "$file"
      if [ "$rc" -ne 2 ] || ! head -n 1 "$work/err" | grep -q "^usage: $name "; then
        fail "$name without its arguments did not say how it is used (status $rc):"
        cat "$work/out" "$work/err" >&2
      fi
      ;;
    the-program)
      checked=$((checked - 1))
      continue
      ;;
    *)
      fail "$name: what it does run by hand is not decided (ZOL_BY_HAND in tests/CMakeLists.txt)"
      continue
      ;;
  esac
  unchanged "$name"
done <"$list"
[ "$checked" -gt 0 ] || fail "no program checked (from $list)"

# One by-hand program whole, then ended by each signal: what the others
# share with it (by_hand.cpp).
gallery=$(awk -F'\t' '$1 == "own-folders" && $2 ~ /\/forms_gallery$/ { print $2 }' "$list")
if [ -n "$gallery" ]; then
  run "$gallery" "$work/pictures"
  [ "$rc" -eq 0 ] || { fail "forms_gallery failed ($rc):"; cat "$work/err" >&2; }
  ls "$work/pictures"/*.png >/dev/null 2>&1 || fail "forms_gallery painted nothing into its folder"
  unchanged "forms_gallery"
  for signal in TERM INT HUP; do
    ended_by "$gallery" "$signal"
    unchanged "forms_gallery ended by SIG$signal"
  done
  # Killed outright: its folder stays until its program has ended, and the
  # next start removes it.
  ended_by "$gallery" KILL
  for _ in $(seq 300); do
    left=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'zol-by-hand.*' -print -quit)
    [ -z "$left" ] || flock -n "$left" true && break
    sleep 0.1
  done
  run "$gallery" "$work/pictures"
  [ "$rc" -eq 0 ] || fail "forms_gallery after one killed failed ($rc)"
  unchanged "forms_gallery started after one killed"
else
  fail "no forms_gallery in $list"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "checked $checked programs"
