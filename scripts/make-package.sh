#!/usr/bin/env bash
# Builds the Debian binary package with dpkg-buildpackage and debhelper from
# a copy of the source tree under BUILD/package (dpkg-buildpackage writes its
# results beside the tree it builds), and leaves winzarv_VERSION_ARCH.deb in
# BUILD.
#   scripts/make-package.sh [BUILD] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-$(nproc)}

version=$(dpkg-parsechangelog -S Version)
project_version=$(sed -n 's/^project(WinZarv VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [ "$version" != "$project_version" ]; then
  echo "debian/changelog is at $version but CMakeLists.txt at $project_version:" \
       "add a changelog entry (dch -v $project_version)" >&2
  exit 1
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)

work=$build/package
source=$work/winzarv-$version
rm -rf "$work"
mkdir -p "$source"
# The files of the checkout as they are now, without build trees or what git
# ignores; a copy of the whole tree where there is no git.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - | tar -xf - -C "$source"
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$source"
fi

(cd "$source" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -b -us -uc)

deb=winzarv_${version}_${arch}.deb
cp "$work/$deb" "$build/$deb"
echo "$build/$deb"
