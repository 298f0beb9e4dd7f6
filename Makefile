# Thin targets over the CMake presets. PRESET is release or sanitize.
PRESET ?= release
JOBS ?= $(shell nproc)
PAGE ?= samples/inventory/index.html
BIN := build/$(PRESET)/bin
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.c' '*.cpp' '*.h' '*.inc')

.PHONY: run build test fuzz setup format check-format clean

build: setup
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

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

format: setup
	@clang-format -i $(SOURCES)

check-format: setup
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build
