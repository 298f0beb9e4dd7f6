# Thin targets over the CMake presets. PRESET is release or sanitize.
PRESET ?= release
JOBS ?= $(shell nproc)
BIN := build/$(PRESET)/bin
SOURCES = $(shell git ls-files --cached --others --exclude-standard '*.c' '*.cpp' '*.h' '*.inc')

.PHONY: build test setup format check-format clean

build: setup
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

setup:
	@scripts/install-packages deps/packages.txt

format: setup
	@clang-format -i $(SOURCES)

check-format: setup
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build
