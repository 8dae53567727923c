# Quick start on a fresh Debian 12 machine:
#   make run      sets up, builds and starts WinZarv
#   make test     sets up, builds and runs every test
#   make package  sets up and builds the Debian package build/winzarv_VERSION_ARCH.deb
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
FREEDOOM ?= /usr/share/games/doom/freedoom2.wad

.PHONY: all setup setup-test setup-package configure build run test sanitize package install clean

all: build

setup:
	scripts/setup-debian.sh

setup-test:
	WINZARV_SETUP_EXTRA=test scripts/setup-debian.sh

setup-package:
	WINZARV_SETUP_EXTRA=package scripts/setup-debian.sh

# The programs alone by default; "make test" adds the test programs and the
# benchmarks to the same build directory.
TESTS ?= OFF
configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DWINZARV_TESTS=$(TESTS) -DWINZARV_BENCH=$(TESTS) $(CMAKE_FLAGS)

build: setup configure
	cmake --build $(BUILD) -j $(JOBS)

# WinZarv with everything in the build tree, so that every command can be
# tried at once: a game directory whose DOOM2.WAD is a copy of Freedoom's
# freedoom2.wad (a copy: Merge PWAD and Restore IWAD rewrite the game's WAD),
# a data directory, a directory for the target WAD, and settings of their own
# in $(BUILD)/run/winzarv.ini, which name the data directory and the target
# WAD the first time. The settings of an installed WinZarv are not touched; a
# game directory stored in these settings wins over the one given here.
RUN_ROOT = $(abspath $(BUILD))
run: build
	mkdir -p $(BUILD)/game $(BUILD)/data $(BUILD)/wads $(BUILD)/run
	if [ -L $(BUILD)/game/DOOM2.WAD ] || [ ! -f $(BUILD)/game/DOOM2.WAD ]; then \
	  rm -f $(BUILD)/game/DOOM2.WAD && cp $(FREEDOOM) $(BUILD)/game/DOOM2.WAD; fi
	[ -f $(BUILD)/run/winzarv.ini ] || \
	  printf '[Directory]\nData=%s\n[Settings]\nTarget=%s\n' \
	    "$(RUN_ROOT)/data" "$(RUN_ROOT)/wads/NEW.WAD" > $(BUILD)/run/winzarv.ini
	DOOMWADDIR=$(RUN_ROOT)/game $(BUILD)/bin/winzarv --settings $(BUILD)/run/winzarv.ini

test: TESTS = ON
test: setup-test configure
	cmake --build $(BUILD) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite under the address and undefined-behaviour sanitizers.
sanitize: setup-test
	cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWINZARV_SANITIZE=ON -DWINZARV_TESTS=ON -DWINZARV_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(BUILD)-asan --output-on-failure -j $(JOBS)

# The Debian package, built by dpkg-buildpackage and debhelper from a copy of
# the source in $(BUILD)/package; the .deb lands in $(BUILD).
package: setup-package
	scripts/make-package.sh $(BUILD) $(JOBS)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-asan
