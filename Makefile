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

.PHONY: all setup build asan run test test-main test-asan bench fuzz package screenshots windows test-windows clean

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja: CMakeLists.txt | setup
	cmake -S . -B $(BUILD) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(ASAN)/build.ninja: CMakeLists.txt | setup
	cmake -S . -B $(ASAN) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DKKM_SANITIZE=ON

asan: setup $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

run: build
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

fuzz: setup
	cmake -S . -B $(FUZZB) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKKM_BUILD_FUZZ=ON
	cmake --build $(FUZZB) -j $(JOBS)
	@bash fuzz/run.sh $(FUZZB)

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
