# The two everyday commands: `make run` builds and starts the game, `make test` builds and
# runs every test. Both install missing Debian packages first.
BUILD      ?= build
SAN_BUILD  ?= build-san
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
# Many tests wait on a clock or a device rather than compute, so twice as many run as there are cores.
TEST_JOBS  ?= $(shell echo $$(( $(JOBS) * 2 )))
TEST_ENV   := SDL_AUDIODRIVER=dummy ZYR_MESSAGE_SINK=stderr
# Programs that need a display get Xvfb when there is none.
XVFB       := xvfb-run -a -s '-screen 0 1280x1024x24'
ON_DISPLAY := $(if $(DISPLAY),,$(XVFB))

.PHONY: all deps configure build run test test-asan test-tsan san-configure bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Without a display the game runs under Xvfb until its main menu shows (the splash takes 4.5 s
# after loading) and leaves a screenshot of it.
run: build
	@if [ -n "$$DISPLAY" ]; then \
	  $(BUILD)/nebulox; \
	else \
	  $(XVFB) sh -c '$(BUILD)/nebulox & game=$$!; sleep 8; \
	    /usr/bin/import -window root $(BUILD)/screenshot.png; kill $$game; wait $$game; true' && \
	  echo "no display: ran under Xvfb, screenshot in $(BUILD)/screenshot.png"; \
	fi

test: build
	cd $(BUILD) && $(TEST_ENV) $(XVFB) ctest --output-on-failure -j $(TEST_JOBS)

# The sanitizer build (clang, AddressSanitizer and UBSan, asserts on) serves two passes: the unit
# test programs of test-asan and the fuzz targets of fuzz-build link one engine build.
san-configure: deps
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZYR_SANITIZE=ON -DZYR_FUZZ=ON

# The unit test programs once more, under the sanitizers, each run whole in one process and in a
# shuffled order, so that tests which lean on each other's state show up; as many programs at once
# as there are jobs. Every program runs; the failed ones are named at the end. The seed is
# printed; SHUFFLE_SEED=<seed> repeats an order.
# Only what runs is built; the programs that need a display stay with `make test`.
test-asan: san-configure
	cmake --build $(SAN_BUILD) -j $(JOBS) --target unit_tests
	@seed=$${SHUFFLE_SEED:-$$(( $$(date +%s) % 99999 + 1 ))}; echo "test-asan: shuffle seed $$seed"; \
	$(TEST_ENV) scripts/run-test-programs.sh $(SAN_BUILD)/tests/unit_tests.txt $(JOBS) "test-asan (seed $$seed)" \
	  --gtest_shuffle --gtest_random_seed=$$seed

# The engine and the test programs that run threads (tsan_tests.txt), built with ThreadSanitizer
# and each run whole, as many at once as there are jobs.
test-tsan: deps
	CC=clang CXX=clang++ cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZYR_TSAN=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target tsan_tests
	$(TEST_ENV) scripts/run-test-programs.sh $(TSAN_BUILD)/tests/tsan_tests.txt $(JOBS) test-tsan

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@$(ON_DISPLAY) sh -c 'for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done'

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD)

# The fuzz targets of fuzz/, in the sanitizer build: fuzz-build builds them, fuzz runs each for
# FUZZ_SECONDS on the seeds that its own script writes (given the corpus and the fuzz build folder,
# where seed writers built with the targets live); corpora and crash inputs stay in the fuzz
# build folder. Paths are given whole because the engine keeps the working directory at its read
# folder.
FUZZ_BUILD   := $(SAN_BUILD)
FUZZ_SECONDS ?= 20
FUZZ_OUT     := $(abspath $(FUZZ_BUILD))

.PHONY: fuzz-build fuzz
fuzz-build: san-configure
	cmake --build $(SAN_BUILD) -j $(JOBS) --target fuzz_all

fuzz: fuzz-build
	@failed=; for target in fuzz/*_fuzz.cpp; do \
	  name=$$(basename $$target _fuzz.cpp); corpus=$(FUZZ_OUT)/corpus/$$name; \
	  echo "== fuzz_$$name"; mkdir -p $$corpus $(FUZZ_OUT)/crashes; \
	  bash fuzz/$${name}_seeds.sh $$corpus $(FUZZ_OUT) || { \
	    echo "fuzz/$${name}_seeds.sh failed: fuzz_$$name runs on what its corpus holds"; failed="$$failed $${name}_seeds.sh"; }; \
	  $(FUZZ_OUT)/fuzz/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_OUT)/crashes/$$name- $$corpus || failed="$$failed fuzz_$$name"; \
	done; \
	if [ -n "$$failed" ]; then echo "failed:$$failed"; exit 1; fi
