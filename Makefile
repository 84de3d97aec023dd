# Wraps CMake. `make run` opens the magazine, `make test` runs every test.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
WEB_BUILD ?= build-web
WEB_PORT ?= 8642

.PHONY: all deps configure build run test bench fuzz screenshots install deb clean web web-serve web-test

# One line a step: no "Entering directory" from the make under CMake.
MAKEFLAGS += --no-print-directory

all: build

deps:
	@ZORNA_DEPS="$(strip $(ZORNA_DEPS))" bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The magazine alone: the program, its recording module, its data and
# icons (not the tests and benchmarks that build makes too).
run: configure
	@echo "make run: building the program and its data into $(BUILD)/ (a minute or two the first time)"
	@cmake --build $(BUILD) -j $(JOBS) --target magazine
	@bash scripts/run.sh $(BUILD)

# The tests need more than the build: the desktop tests run the program
# under a virtual X server, the recording tests read their files back with
# ffprobe, the packaging tests run the desktop entry's, metainfo's and
# manual page's checkers; so deps installs those groups as well. Skipped
# tests are listed with their reasons. CTEST_ARGS goes on to ctest, as in
# make test CTEST_ARGS="-R DesktopRecording".
test: ZORNA_DEPS += xvfb video pkgcheck
test: build
	@bash scripts/test.sh $(BUILD) $(JOBS) $(CTEST_ARGS)

# Each benchmark program also writes its results as JSON beside it; the
# summary prints the goal rows of this run with the machine they ran on.
bench: build
	@for b in $(BUILD)/bench/bench_*; do case "$$b" in *.json) continue;; esac; [ -x "$$b" ] || continue; \
	  "$$b" --benchmark_min_time=0.2 --benchmark_out="$$b.json" --benchmark_out_format=json; done
	@python3 bench/summary.py $(BUILD)/bench

# Builds the fuzz targets with clang and the sanitizers, then runs each for
# FUZZ_SECONDS from its seed corpus.
fuzz:
	@ZORNA_DEPS=clang bash scripts/deps.sh
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DZORNA_FUZZ=ON -DZORNA_SANITIZE=address,undefined -DZORNA_TESTS=OFF -DZORNA_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets zorna_data
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

screenshots: build
	@bash scripts/screenshots.sh $(BUILD)

install: build
	@cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX),)

# The Debian package, built with dpkg-buildpackage into build-deb/.
deb:
	@ZORNA_DEPS=deb bash scripts/deps.sh
	@JOBS=$(JOBS) bash scripts/deb.sh build-deb

# The magazine for the browser (docs/web.md): static files in WEB_BUILD.
web:
	@JOBS=$(JOBS) bash scripts/web-build.sh $(WEB_BUILD)

web-serve:
	@bash scripts/web-serve.sh $(WEB_BUILD) $(WEB_PORT)

# The browser build and its tests in headless chromium (CI's web step).
web-test:
	@JOBS=$(JOBS) bash scripts/ci-web.sh

clean:
	@rm -rf $(BUILD)
