# The two set-up commands are `make run` and `make test`: both install what is missing first.
BUILD_DIR      ?= build
ASAN_BUILD_DIR ?= build-asan
BENCH_BUILD_DIR ?= build-bench
JOBS           ?= $(shell nproc)
# The dependency cache lives under $HOME; a bare environment still finds it.
export HOME    ?= $(shell getent passwd $$(id -u) | cut -d: -f6)
CMAKE_FLAGS    ?=

.PHONY: deps configure build run test test-asan bench readme-picture clean

deps:
	scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Registers the build with the desktop first (entry, icons, MIME type), so that notifications,
# launchers and file managers know the application.
run: build
	scripts/register-desktop $(BUILD_DIR)
	./$(BUILD_DIR)/tessary $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	cd $(ASAN_BUILD_DIR) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) --timeout 600

# The README's picture of the window, drawn afresh by the snapshot run (scripts/readme-picture).
readme-picture: build
	scripts/readme-picture $(BUILD_DIR)

bench:
	scripts/install-deps --bench
	cmake -S . -B $(BENCH_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARY_TESTS=OFF -DTESSARY_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD_DIR) -j $(JOBS)
	@for b in $(BENCH_BUILD_DIR)/bench/*_bench; do [ -x "$$b" ] && "$$b" || true; done

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR) $(BENCH_BUILD_DIR)
