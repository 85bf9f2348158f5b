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
