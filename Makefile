# Thin targets over the CMake presets. PRESET is release, sanitize or thread.
PRESET ?= release
JOBS ?= $(shell nproc)
PAGE ?= samples/inventory/index.html
BIN := build/$(PRESET)/bin
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.c' '*.cpp' '*.h' '*.inc')

.PHONY: run build test bench fuzz setup windows test-windows setup-windows format check-format clean

build: setup
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# What a frame of the grid page costs, at 500 and at 5000 cards, beside yoga alone; what the virtual-DOM
# renderer's keyed rows cost; and what the script debugger's check costs while it is off (docs/performance.md).
bench: build
	$(BIN)/orvane-bench --cards 500 --repeat 21 --instructions
	$(BIN)/orvane-bench --cards 5000 --repeat 7 --instructions
	cmake --build --preset $(PRESET) --target bench-keyed-rows
	bench/debugger_check/compare.sh $(BIN)/bench

# Renders PAGE, a path or a URL, to a picture.
run: setup
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS) --target orvane-host
	$(BIN)/orvane-host '$(PAGE)' --screenshot build/$(PRESET)/page.png
	@echo "$(CURDIR)/build/$(PRESET)/page.png"

# Builds the fuzz targets with libFuzzer and runs each for FUZZ_SECONDS (FUZZ=name selects one).
FUZZ_SECONDS ?= 30
FUZZ ?=
fuzz:
	@scripts/install-packages deps/packages.txt deps/fuzz-packages.txt
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target orvane_fuzzers
	scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS) $(FUZZ)

setup:
	@scripts/install-packages deps/packages.txt

# The Windows library, cross-built into build/windows/, and its tests under Wine.
windows: setup-windows
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

test-windows: windows
	ctest --preset windows -j $(JOBS)

setup-windows:
	@scripts/install-packages deps/packages-windows.txt

format: setup
	@clang-format -i $(SOURCES)

check-format: setup
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build
