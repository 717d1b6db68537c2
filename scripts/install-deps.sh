#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools libqt6test6 libqt6dbus6 libqt6network6 qt6-qpa-plugins
  libgl-dev libvulkan-dev
  libreoffice-calc-nogui libreoffice-writer-nogui libreoffice-dev libreoffice-dev-common
  libjpeg-dev libbenchmark-dev python3-numpy
  xvfb xauth dbus-daemon openbox metacity xfwm4 mutter x11-utils x11-xserver-utils libxtst-dev
  xserver-xorg-core xserver-xorg-video-dummy
  poppler-utils
  python3 python3-openpyxl
  fonts-dejavu-core fonts-noto-core adwaita-icon-theme qt6-gtk-platformtheme
  libzip-dev
  dpkg-dev lintian desktop-file-utils appstream man-db
  gnumeric xdg-utils libglib2.0-bin
  weston qt6-wayland
  fuse3 libfuse3-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

# In a machine's first minutes unattended upgrades, or another install, hold
# apt's locks for minutes: wait for them, bounded, rather than fail at once.
# apt-get waits for the dpkg lock itself when given a timeout, but not for the
# lists lock that "update" takes, so every lock is looked at here first.
wait_limit=1800
eval "$(apt-config shell lists Dir::State::lists/d archives Dir::Cache::archives/d)"
locks=("${lists:-/var/lib/apt/lists/}lock" "${archives:-/var/cache/apt/archives/}lock"
       /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock)

# Prints the first of the locks another process holds. apt and dpkg lock with
# fcntl, which only an attempt to take the lock would meet; /proc/locks shows
# every held lock by its file's device and inode, without taking it.
held_lock() {
  local f id
  for f in "${locks[@]}"; do
    id=$(stat -c '%Hd %Ld %i' "$f" 2>/dev/null) || continue
    set -- $id
    if grep -q " $(printf '%02x:%02x:%s' "$1" "$2" "$3") " /proc/locks; then
      echo "$f"
      return 0
    fi
  done
  return 1
}

said_waiting=""
apt_get() {
  local deadline=$((SECONDS + wait_limit)) f left rc
  while :; do
    while f=$(held_lock); do
      if [ "$SECONDS" -ge "$deadline" ]; then
        echo "install-deps: another package manager has held $f for $((wait_limit / 60)) minutes;" \
             "run this again once it has finished" >&2
        exit 100
      fi
      if [ -z "$said_waiting" ]; then
        echo "install-deps: waiting for another package manager to finish ($f is held)..."
        said_waiting=1
      fi
      sleep 3
    done
    left=$((deadline - SECONDS))
    [ "$left" -gt 0 ] || left=1
    rc=0
    $SUDO apt-get -o DPkg::Lock::Timeout="$left" "$@" || rc=$?
    [ "$rc" -ne 0 ] || return 0
    # Failed for a lock taken between the look and apt's own attempt: wait
    # again. Any other failure is apt's to tell.
    held_lock >/dev/null || exit "$rc"
  done
}

apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
