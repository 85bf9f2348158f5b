# The two commands of the README, and the other entry points.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps deps-test configure bench clean

run: deps build
	$(BUILD)/orvendal

test: deps-test build
	scripts/run-tests.sh $(BUILD)

deps:
	scripts/install-deps.sh run

deps-test:
	scripts/install-deps.sh test

configure:
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD)

# The benchmark: one line per figure with its ratio to a reference measured in
# the same run, and the count of targets met. The xcb figures run on DISPLAY,
# or on a private Xvfb when DISPLAY is unset.
bench: deps build
	bench/run-bench.sh $(BUILD)

# make install PREFIX=/usr DESTDIR=/tmp/stage: the program, its launcher, icons
# and manual page under PREFIX (default /usr/local), staged below DESTDIR.
PREFIX ?= /usr/local
.PHONY: install package

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package, $(BUILD)/orvendal_<version>-1_<arch>.deb.
package: deps build
	cd $(BUILD) && cpack -G DEB

# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan, and the fuzz targets built with clang in build-fuzz, each run for
# FUZZ_SECONDS (default 60).
.PHONY: test-asan fuzz
test-asan: deps-test
	fuzz/run-asan-tests.sh build-asan

fuzz: deps-test
	fuzz/build-fuzz.sh build-fuzz
