# make run: install what is missing, build the programs the demo runs, start the shell.
# make test: install what is missing, build, run every test (the sanitizer build too).
# make build: only build.
#
# make package: a .deb of the release build, checked by lintian.
#
# release and ci are one build (build/release, warnings as errors): the tests
# build on the objects `make run` left, and CI checks what users build.

PRESET ?= release

# Debian packages some target needs, one a line.
DEPS += cmake             # the build
DEPS += ninja-build       # the build
DEPS += g++               # the build
DEPS += pkg-config        # the build: finds the libraries below
DEPS += libsdl2-dev       # korvane, korvane-update: the window host
DEPS += libncurses-dev    # korvane, korvane-update: the terminal host
DEPS += libtsm-dev        # korvane: the DOS shell's terminal
DEPS += libpng-dev        # korvane, korvane-update: screenshots
DEPS += libssl-dev        # korvane-clamav: SHA-256 of quarantined files (libcrypto)
DEPS += libgtest-dev      # tests
DEPS += libbenchmark-dev  # bench
DEPS += clang             # fuzz (libFuzzer)
DEPS += clang-format      # format
DEPS += tmux              # tests: the terminal host end to end
DEPS += clamav            # korvane-clamav: the engine it drives (tests, bench)
DEPS += clamav-daemon     # korvane-clamav: clamd, the servers the tests and bench start
DEPS += desktop-file-utils # tests: the desktop entry validated
DEPS += xvfb              # tests: the window host end to end (Xvfb -displayfd)
DEPS += lintian           # package: the .deb checked

# What `make run` builds: the programs, the outside programs of the demo and the
# ClamAV bridge (found in the build tree's libexec/korvane, as when installed).
RUN_TARGETS := korvane korvane-update korvane-scan korvane-clean korvane-clamav
BIN_DIR_debug := build/debug/bin
BIN_DIR := $(or $(BIN_DIR_$(PRESET)),build/bin)

.PHONY: all deps build test test-fast asan run bench fuzz format clean package

all: build

deps:
	@missing=""; for p in $(DEPS); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=$$( [ "$$(id -u)" = 0 ] || echo sudo ); \
	  $$SUDO sh tools/install_deps.sh $$missing; \
	fi

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)

test: deps
	cmake --preset ci >/dev/null
	cmake --build --preset ci
	ctest --preset ci -j2
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan -j2

test-fast: build
	ctest --preset $(PRESET) -j2

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan -j2

run: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) --target $(RUN_TARGETS)
	@KORVANE_BIN_DIR=$(BIN_DIR) sh tools/demo.sh

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target korvane_bench
	build/bin/korvane_bench

# Each fuzz target for FUZZ_SECONDS with libFuzzer (clang), starting from its corpus.
# The growing corpora live in memory (/dev/shm) where there is such a folder:
# libFuzzer syncs every new input, which on a disk takes most of the time.
FUZZ_SECONDS ?= 60
FUZZ_WORK ?= $(shell [ -d /dev/shm ] && echo /dev/shm/korvane-fuzz-$$(id -u)$(subst /,-,$(CURDIR)) || echo build/fuzz/corpus)
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	@for t in build/fuzz/bin/korvane_fuzz_*; do \
	  name=$${t##*korvane_fuzz_}; work=$(FUZZ_WORK)/$$name; mkdir -p $$work; \
	  cp -n fuzz/corpus/$$name/* $$work/ 2>/dev/null || true; \
	  echo "== $$name"; $$t $$work -max_total_time=$(FUZZ_SECONDS) -max_len=65536 || exit 1; \
	done

# A .deb of the release build in build/release (dpkg-shlibdeps finds its Depends),
# removed again when lintian finds an error in it. Only what the package holds is
# built (cmake/install.cmake: korvane_installed), not the tests and benchmarks. MAINTAINER="Name <address>" names
# the package's maintainer (kept in the build folder for later packages).
package: deps
	cmake --preset release $(if $(MAINTAINER),"-DKORVANE_MAINTAINER=$(MAINTAINER)") >/dev/null
	cmake --build --preset release --target korvane_installed
	cd build/release && rm -f korvane_*.deb && cpack -G DEB
	@lintian --fail-on error build/release/korvane_*.deb || \
	  { rm -f build/release/korvane_*.deb; echo "make package: lintian found errors; no package"; exit 1; }

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
