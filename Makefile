# Tallora POS: `make run` starts the application, `make test` runs the tests.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Let ccache share results between checkouts in different folders.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: setup configure build run test bench bench-scale clean

setup:
	bash scripts/setup.sh

configure: setup
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTALLORA_WERROR=ON $(CMAKE_FLAGS); \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: starting under Xvfb"; \
	  xvfb-run -a -s "-screen 0 1440x900x24" $(BUILD_DIR)/tallora; \
	else \
	  $(BUILD_DIR)/tallora; \
	fi

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/tallora_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/ui/tallora_ui_bench

# Till actions on a supermarket's year (written once into the build folder,
# which takes a minute the first time); one table row per benchmark.
bench-scale: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  xvfb-run -a -s "-screen 0 1440x900x24" $(BUILD_DIR)/bench/tallora-bench-scale --build $(BUILD_DIR) bench/scale/rows.txt; \
	else \
	  $(BUILD_DIR)/bench/tallora-bench-scale --build $(BUILD_DIR) bench/scale/rows.txt; \
	fi

clean:
	rm -rf $(BUILD_DIR)
