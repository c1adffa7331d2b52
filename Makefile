# make run   - install what the program needs, build the program alone and start it
# make test  - install what the tests need too, build everything and run every test
# make build - build everything: the program, the tests, the benchmarks and the tools
# make bench - build and run the benchmarks
# make install - build the program and install it into PREFIX (default /usr/local; DESTDIR is honoured)
# make format - format every C++ file of the tree with .clang-format
# make format-check - fail if a tracked C++ file is not formatted as .clang-format says
# WERROR=ON     - with any build target: compiler warnings are errors (CI sets it)
# CMAKE_GENERATOR=Ninja - a new build folder is built with Ninja instead of make
# make fuzz  - build the fuzzing harnesses with clang and run each for FUZZ_SECONDS (60)
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
JOBS      ?= $(shell nproc)
PREFIX    ?= /usr/local
FUZZ_DIR  ?= build-fuzz
FUZZ_SECONDS ?= 60
WERROR    ?= OFF
# Qt as installed; our code instrumented, lightly optimised, with line tables for the reports.
FUZZ_FLAGS = -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only" \
             -DKESTRION_FUZZ=ON -DKESTRION_BUILD_TESTS=OFF -DKESTRION_WERROR=$(WERROR)
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRION_WERROR=$(WERROR)

# The make that CMake's Makefile generator runs is a child of this one and would announce every
# folder it enters. Said through MAKEFLAGS, which only a make reads, so a Ninja build folder
# (CMAKE_GENERATOR=Ninja) builds too.
MAKEFLAGS += --no-print-directory

# Paths under the checkout are hashed relative to it, and the build folder that debug info
# names is left out of the hash, so a fresh clone elsewhere reuses the cached objects.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps test-deps configure build program run test test-asan bench install format format-check fuzz-build fuzz clean

# What building and running the program needs (and Ninja when a build folder is made for it).
deps:
	@scripts/ensure-packages.sh run $(if $(filter Ninja%,$(CMAKE_GENERATOR)),ninja-build)

# What only the tests, benchmarks, fuzzing and the formatting check need.
test-deps: deps
	@scripts/ensure-packages.sh test

# One configuration for the program and the tests alike, so that switching between `make run`
# and `make test` rebuilds nothing; it needs only the run-time packages.
configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The program and what it links, no test, benchmark or tool.
program: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target kestrion

run: program
	$(BUILD_DIR)/src/app/kestrion

test: test-deps build
	scripts/run-tests.sh $(BUILD_DIR)

test-asan: test-deps
	@cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DKESTRION_SANITIZE=ON -DKESTRION_WERROR=$(WERROR) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	scripts/run-tests.sh $(ASAN_DIR)

bench: test-deps build
	scripts/run-benchmarks.sh $(BUILD_DIR)

install: program
	cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

format:
	@scripts/ensure-packages.sh clang-format
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

format-check:
	@scripts/ensure-packages.sh clang-format
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

fuzz-build: test-deps
	@cmake -S . -B $(FUZZ_DIR) $(FUZZ_FLAGS) >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target kestrion_fuzzers

fuzz: fuzz-build
	scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
