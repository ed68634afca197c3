# Set-up, build and tests on a Debian machine. `make run` and `make test` install what is
# missing (as root; otherwise they name the packages and stop), then build.

PACKAGES := cmake g++ make libpng-dev zlib1g-dev libgtest-dev libgmock-dev \
            libbenchmark-dev clang-format
JOBS ?= $(shell nproc)
SOURCES = $(shell find bench direction graphics platform port speed station tests \
            -name '*.cpp' -o -name '*.h')

.PHONY: all deps build run test test-sanitize format format-check bench clean

all: build

deps:
	@tools/install-packages $(PACKAGES)

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	build/windstation --headless --simulate --screenshot=build/screen.png --log=-

test: build format-check
	ctest --preset default -j $(JOBS)
	$(MAKE) --no-print-directory test-sanitize

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

bench: build
	build/bench/windstation_bench

format:
	clang-format -i $(SOURCES)

format-check:
	@clang-format --dry-run --Werror $(SOURCES) && echo "clang-format: all files formatted"

clean:
	rm -rf build build-sanitize
