# make run: set up, build and open the game.  make test: set up, build and run every test.
PRESET ?= default
BUILD_DIR := build
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test bench asan fuzz format tidy clean levels-check

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./$(BUILD_DIR)/orbalune $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The bot on held-out seeds over every shipped level and daily pool; fails on any level outside
# its difficulty's band.
levels-check: build
	bash scripts/levels-check.sh ./$(BUILD_DIR)/orbalune data

bench: build
	./$(BUILD_DIR)/orbalune_bench

asan: setup
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	cd $(BUILD_DIR)/asan && ctest --output-on-failure -j $(JOBS)

fuzz: setup
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/run-fuzzers.sh $(BUILD_DIR)/fuzz

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

tidy: configure
	git ls-files 'src/*.cpp' | xargs clang-tidy -p $(BUILD_DIR) --quiet

clean:
	rm -rf $(BUILD_DIR)
