#!/usr/bin/env bash
# Installs the Debian packages WinZarv needs to build and run; with
# WINZARV_SETUP_EXTRA="test" also what the tests and benchmarks need, with
# "package" what building and checking the Debian package needs (both may be
# given, separated by a blank).
# Runs apt-get only when something is missing; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
  libgif-dev libsndfile1-dev
  libpng-dev
  freedoom xdg-utils
  xvfb xauth
  # The window under a Wayland session.
  qt6-wayland
)
for extra in ${WINZARV_SETUP_EXTRA:-}; do
  case $extra in
  test)
    packages+=(clang libclang-rt-14-dev chocolate-doom)
    # The PWADs built for each engine are played in Debian's two source
    # ports as well.
    packages+=(crispy-doom dsda-doom)
    # bench/zarvon-bench.sh measures with /usr/bin/time.
    packages+=(time)
    # The program tried under a headless Wayland compositor and with keys on
    # an X display.
    packages+=(weston xdotool openbox)
    # The third real IWAD of the round-trip tests.
    packages+=(freedm)
    ;;
  package)
    packages+=(debhelper dpkg-dev lintian appstream desktop-file-utils man-db)
    ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
