# Front door of the project. `make run` and `make test` each do all set-up on
# a fresh Debian 12 machine: missing system packages are installed first.

BUILD   ?= build
ASAN    ?= build-asan
BENCHB  ?= build-bench
FUZZB   ?= build-fuzz
WINB    ?= build-windows
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
WERROR  := $(if $(CI),ON,OFF)
CMAKE_COMMON := -G Ninja -DKKM_WERROR=$(WERROR)

# The goals that build the tests (the window's picture taker is one of the
# test programs) install their packages (scripts/setup.sh test) and
# configure the main build with its tests. Otherwise the main build has its
# tests while their packages are installed, so that `make run` and `make
# test` do not configure it again in turn, and `make run` on a fresh machine
# installs nothing that only the tests need.
TEST_GOALS  := test test-main test-asan asan screenshots
WANTS_TESTS := $(filter $(TEST_GOALS),$(MAKECMDGOALS))
SETUP_GROUPS := $(if $(WANTS_TESTS),test)
BUILD_TESTS := $(if $(WANTS_TESTS),ON,$(shell bash scripts/setup.sh --installed test && echo ON || echo OFF))

# A build folder holds an empty file named after the options it was
# configured with. Other options (WERROR under CI or not, the tests on or
# off) name a file that is not there yet, so the folder is configured again,
# and only then; ninja itself runs CMake again when a CMakeLists.txt changes.
options_stamp = $(1)/.kkm-options.werror-$(WERROR).tests-$(2)
BUILD_STAMP := $(call options_stamp,$(BUILD),$(BUILD_TESTS))
ASAN_STAMP  := $(call options_stamp,$(ASAN),ON)

.PHONY: all setup build asan run test test-main test-asan bench fuzz package screenshots windows test-windows translations format clean

all: build

setup:
	@bash scripts/setup.sh $(SETUP_GROUPS)

$(BUILD_STAMP) $(ASAN_STAMP):
	@mkdir -p $(@D) && rm -f $(@D)/.kkm-options.* && touch $@

$(BUILD)/build.ninja: CMakeLists.txt $(BUILD_STAMP) | setup
	cmake -S . -B $(BUILD) $(CMAKE_COMMON) -DKKM_BUILD_TESTS=$(BUILD_TESTS) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(ASAN)/build.ninja: CMakeLists.txt $(ASAN_STAMP) | setup
	cmake -S . -B $(ASAN) $(CMAKE_COMMON) -DKKM_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Debug -DKKM_SANITIZE=ON

asan: setup $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

# The window, and kkm-report for a machine without a display.
run: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target Project1 kkm-report
	@bash scripts/run.sh $(BUILD)

test-main: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd $(ASAN) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every test, in the normal build and again under the sanitizers.
test: test-main test-asan

bench:
	@bash scripts/setup.sh bench
	cmake -S . -B $(BENCHB) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DKKM_BUILD_BENCH=ON -DKKM_BUILD_TESTS=OFF
	cmake --build $(BENCHB) -j $(JOBS)
	@bash bench/run.sh $(BENCHB)

fuzz:
	@bash scripts/setup.sh fuzz
	cmake -S . -B $(FUZZB) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKKM_BUILD_FUZZ=ON
	cmake --build $(FUZZB) -j $(JOBS)
	@bash fuzz/run.sh $(FUZZB)

# Brings translations/*.ts up to date with the sources: new texts come in
# unfinished, for a translator to finish before the next build (which fails
# on any text without its translation).
translations: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) --target kkm_update_translations

# Formats the C++ sources in the house style (.clang-format). Nothing
# checks it: run it before a commit, or on a file you touched.
format:
	@bash scripts/setup.sh format
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 -i --style=file

# The Debian package, checked by lintian (which the set-up group installs).
package: build
	@bash scripts/setup.sh package
	cd $(BUILD) && cpack -G DEB
	@bash scripts/lint-package.sh $(BUILD)

# Windows: both programs cross-compiled against a static Qt (built once into
# a cache folder), the zip and the installer; the tests run under Wine.
windows:
	@KKM_WERROR=$(WERROR) JOBS=$(JOBS) bash scripts/windows.sh $(WINB)

test-windows:
	@KKM_WERROR=$(WERROR) JOBS=$(JOBS) bash scripts/windows.sh $(WINB) test

screenshots: build
	@bash scripts/setup.sh shots
	@bash scripts/screenshots.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN) $(BENCHB) $(FUZZB) $(WINB)
