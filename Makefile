# Tallora POS: `make run` starts the application, `make test` runs the tests,
# `make test-asan` runs them again under AddressSanitizer and UBSan.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Let ccache share results between checkouts in different folders.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

# What the application needs; `make run` builds only these.
APP_TARGETS := tallora tallora-set-admin-password
BENCH_TARGETS := tallora_bench tallora_ui_bench
SCALE_TARGETS := tallora-bench-scale tallora-scale-fixture tallora-arp-figures tallora_scale_bench tallora_scale_ui_bench

.PHONY: setup configure build build-app build-bench run test test-asan bench bench-scale format format-check clean

setup:
	bash scripts/setup.sh

configure: setup
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTALLORA_WERROR=ON $(CMAKE_FLAGS); \
	fi

# The application and the tests.
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-app: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(APP_TARGETS)

build-bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(BENCH_TARGETS) $(SCALE_TARGETS)

run: build-app
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: starting under Xvfb"; \
	  xvfb-run -a -s "-screen 0 1440x900x24" $(BUILD_DIR)/tallora; \
	else \
	  $(BUILD_DIR)/tallora; \
	fi

# A failing test's own output can be long enough to be cut from a log's tail: the failed
# checks are printed again, last.
test: build
	cd $(BUILD_DIR) && { QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) || { \
	  echo "Failed checks:"; \
	  grep -h -A4 -E '^(FAIL!|QFATAL) |: Failure$$|^\[  FAILED  \] ' Testing/Temporary/LastTest.log | head -n 200; \
	  exit 1; }; }

# The suite again, built with AddressSanitizer and UBSan in its own folder. Float-to-int
# overflow is not part of `undefined` and is asked for by name. Every report stops the
# test that made it; leaks are checked too, apart from the library allocations listed
# in tests/sanitizer/lsan.supp. The application's libraries are linked with the sanitizers
# too: each must resolve every symbol it uses, the sanitizers' among them.
#
# intercept_tls_get_addr=0: GCC 12's sanitizer runtime guesses the bounds of a thread-local
# block that a library loaded at run time asks for from a header older C libraries wrote
# in front of it. Bookworm's writes none, so a block that happens to start 16 bytes into
# a page gets garbage bounds and the leak check crashes at exit ("Tracer caught signal
# 11", seen with the print dialog and a printed page in one process). Those blocks come
# from malloc and hang off each thread's own TLS, which the leak check scans anyway.
ASAN_BUILD_DIR ?= build-asan
SANITIZE_FLAGS := -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
ASAN_CMAKE_FLAGS := -DTALLORA_BUILD_BENCH=OFF "-DCMAKE_C_FLAGS=$(SANITIZE_FLAGS)" \
  "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE_FLAGS)" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$(SANITIZE_FLAGS)"

test-asan:
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:intercept_tls_get_addr=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	$(MAKE) test BUILD_DIR=$(ASAN_BUILD_DIR) BUILD_TYPE=Debug CMAKE_FLAGS='$(ASAN_CMAKE_FLAGS)'

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(BENCH_TARGETS)
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/tallora_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/ui/tallora_ui_bench

# Till actions on a supermarket's year (written once into the build folder,
# which takes a minute the first time); one table row per benchmark.
bench-scale: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(APP_TARGETS) $(SCALE_TARGETS)
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  xvfb-run -a -s "-screen 0 1440x900x24" $(BUILD_DIR)/bench/tallora-bench-scale --build $(BUILD_DIR) bench/scale/rows.txt; \
	else \
	  $(BUILD_DIR)/bench/tallora-bench-scale --build $(BUILD_DIR) bench/scale/rows.txt; \
	fi

# The sources laid out by .clang-format; `format-check` changes nothing and fails
# on any file that differs.
format:
	bash scripts/setup.sh --format
	bash scripts/format.sh

format-check:
	bash scripts/setup.sh --format
	bash scripts/format.sh --check

clean:
	rm -rf $(BUILD_DIR)
