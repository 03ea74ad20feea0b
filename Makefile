BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

# Let clones in other folders (CI) reuse the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# Room for the plain and the sanitized build together: an evicted cache makes the next build cold.
export CCACHE_MAXSIZE := 20G

.PHONY: all deps configure build run test test-unit test-x11 bench install sanitize sanitize-unit lint clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS); fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the application needs: the tests and benchmarks are built by `make test`.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target solvandra
	@$(BUILD)/bin/solvandra

test: build
	@scripts/run-tests $(BUILD) $(JOBS)

test-unit: build
	@cd $(BUILD) && ctest -L unit -j $(JOBS) --output-on-failure --timeout 120

test-x11: build
	@scripts/with-xvfb bash -c 'cd $(BUILD) && ctest -L x11 --output-on-failure --timeout 180'

bench: build
	@for b in $(BUILD)/bin/*Bench; do echo "== $$b"; $$b; done

# Installs into PREFIX (DESTDIR=/staging puts the tree below a staging folder, for packages).
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# AddressSanitizer and UndefinedBehaviorSanitizer build in its own folder, and every test on it.
sanitize: deps
	@scripts/sanitize $(SANITIZE_BUILD) $(JOBS)

# The same build, only what the offscreen tests need, and those tests on it (no X server needed);
# CI runs it after `make test`.
sanitize-unit: deps
	@scripts/sanitize --unit $(SANITIZE_BUILD) $(JOBS)

# The floors of every folder, the format of every C++ file, clang-tidy of the sources changed
# against main (LINT_BASE=branch compares with another; LINT_TIDY=all: every source, each checked
# again only when it or a header it includes changed since its last clean check).
lint:
	@JOBS=$(JOBS) scripts/lint $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
