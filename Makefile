# make run: install what is missing, build, start the shell.
# make test: install what is missing, build, run every test (the sanitizer build too).
# make build: only build.

PRESET ?= release
DEPS := cmake ninja-build g++ pkg-config libsdl2-dev libncurses-dev libtsm-dev libpng-dev \
        libgtest-dev libgmock-dev libbenchmark-dev clang-format xvfb xauth

.PHONY: all deps build test test-fast asan run bench fuzz format clean

all: build

deps:
	@missing=""; for p in $(DEPS); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=$$( [ "$$(id -u)" = 0 ] || echo sudo ); \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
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

run: build
	@sh tools/demo.sh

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

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
