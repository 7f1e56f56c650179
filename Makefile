# The two commands of the README, and a few helpers.
#   make demo   build the program and start it in this terminal
#   make test   build and run every test, normal and sanitizer builds
#   make fuzz   build the fuzz targets with clang (docs/fuzzing.md)
# They print progress and errors only: Ninja keeps its progress on one
# line in a terminal, and ctest shows the tests that fail.
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
# make fuzz-run: seconds per target, and the targets (all by default).
FUZZ_SECONDS ?= 300
FUZZ_TARGETS ?= $(notdir $(wildcard tests/fuzz/corpus/*))

.PHONY: demo test setup setup-fuzz build build-sanitize fuzz fuzz-run bench clean

# $(call configure,FOLDER,CMAKE ARGUMENTS): the project's own builds, with
# warnings as errors.  A folder configured for another generator (by an
# older Makefile) is made afresh, as CMake cannot switch it.
define configure
	@if [ -f $(1)/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' $(1)/CMakeCache.txt; then \
	  rm -rf $(1); fi
	@cmake -S . -B $(1) -G Ninja -DEDITDEM_WERROR=ON $(2) >/dev/null
endef

setup:
	@tools/setup.sh

setup-fuzz:
	@tools/setup.sh fuzz

build: setup
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	@cmake --build $(BUILD) -j $(JOBS)

build-sanitize: setup
	$(call configure,$(SANITIZE_BUILD),-DCMAKE_BUILD_TYPE=Debug -DEDITDEM_SANITIZE=ON)
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)

# Only what the program needs (the binary and its data: help files, demo
# data file, dictionary), so it starts before the tests are built.  In a
# terminal, what Ninja leaves (its last status line, or that and "no work
# to do") is cleared before the demo starts: two rows are made free below
# the cursor first, so that output does not scroll, and the cursor's
# place before it is where the clearing starts.
demo: setup
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	@if [ -t 1 ]; then printf '\n\n\033[2A\0337'; fi
	@cmake --build $(BUILD) -j $(JOBS) --target editdem help_files demo_data dictionary
	@if [ -t 1 ]; then printf '\0338\033[J'; fi
	@$(BUILD)/editdem

test: build build-sanitize
	@echo "== tests: normal build"
	@cd $(BUILD) && ctest --output-on-failure --progress -j $(JOBS)
	@echo "== tests: sanitizer build"
	@cd $(SANITIZE_BUILD) && ctest --output-on-failure --progress -j $(JOBS)

fuzz: setup-fuzz
	$(call configure,$(FUZZ_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DEDITDEM_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz
	@echo "fuzz targets: $(FUZZ_BUILD)/fuzz_*  (make fuzz-run, or docs/fuzzing.md)"

# Runs each fuzz target for FUZZ_SECONDS on a copy of its corpus.
fuzz-run: fuzz
	@for t in $(FUZZ_TARGETS); do \
	  tests/fuzz/run.sh $(FUZZ_BUILD) $$t $(FUZZ_SECONDS) || exit 1; done

bench: build
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
