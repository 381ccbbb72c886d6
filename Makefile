# make run   builds everything and starts the program on the demo archive
# make test  builds everything and runs all tests, case by case and then each
#            test program whole, then the non-widget tests
#            again under AddressSanitizer and UndefinedBehaviorSanitizer, the
#            multi-thread tests under ThreadSanitizer, then each fuzz target
#            for FUZZ_CI_SECONDS (and the inputs that once found a fault);
#            after each stage it checks that the program folder $(BUILD)/bin
#            is as the build left it (but for the settings the user's own
#            program saved there), and that the saves' turn folders of the
#            account running it hold what it found there, and names what
#            changed
# make bench builds and runs the benchmarks (selection, start-up, chart, a long text on a page)
BUILD ?= build
SAN_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)

.PHONY: deps configure build picture run test test-plain test-sanitize test-threads test-fuzz bench fuzz clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/Soffil ]; then \
	  cd $(BUILD)/bin && ./Soffil; \
	else \
	  echo "Built the library libOrvesta.so and the demo archive in $(BUILD)/bin;"; \
	  echo "the program's windows are not built yet, so there is nothing to start."; \
	fi

test: test-plain test-sanitize test-threads test-fuzz

# The program folder is where a user starts the program and keeps his own
# files (his settings, drawings): the tests work on copies of it. Its picture
# (every entry's kind, mode, owner, size, times and content) is taken once
# the build is done; after each test stage the folder must be as it was. So
# must what the folders hold where the saves of the account running the
# tests take their turns (/run/user/<uid>/soffil, the home's .soffil): the
# tests take theirs in folders of their own. The user's own program may
# save meanwhile: a folder its turn made, a lock file it holds while it
# is looked at or that came and went, is no change; one nobody holds is.
# In the program folder, where a run of his saved (his turn folders changed,
# or a `make run` of his open at the picture or the compare), orv_def.ini
# made or replaced, the temporary file of a live run's save and the folder's
# times are no change; anything else is.
PICTURE = $(BUILD)/program-folder.picture
CHECK = scripts/program-folder-check.sh
TURNS_PICTURE = $(BUILD)/account-turns.picture
TURNS_CHECK = scripts/account-turns-check.sh
# $(call AFTER,stage): both checks after a stage; s=1 where either fails.
AFTER = $(CHECK) compare $(BUILD)/bin $(PICTURE) "$(1)" || s=1; $(TURNS_CHECK) compare $(TURNS_PICTURE) "$(1)" || s=1
picture: build
	@$(CHECK) take $(BUILD)/bin $(PICTURE)
	@$(TURNS_CHECK) take $(TURNS_PICTURE)

# Each case in a process of its own, then each test program whole, as a
# developer runs it: a case that leaves its process in a state that a later
# one trips over fails there. The two never run side by side (a program and
# its cases share their files).
test-plain: picture
	@(cd $(BUILD) && ctest --output-on-failure -j $(JOBS)); s=$$?; \
	  $(call AFTER,The tests run case by case); exit $$s
	@(cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -C Whole -L whole); s=$$?; \
	  $(call AFTER,The test programs run whole); exit $$s

# Widget tests (label "widgets") run in the plain build only.
test-sanitize: picture
	@cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON > /dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@(cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --output-on-failure -j $(JOBS) -LE widgets); s=$$?; \
	  $(call AFTER,The sanitizer tests); exit $$s

# The exports called from several threads, under ThreadSanitizer; only that
# test and what it needs are built.
test-threads: picture
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=thread > /dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target library_test_threads core_test_selezione_parallela core_test_catalogo Orvesta
	@(cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest --output-on-failure -j $(JOBS) -R '^Threads\.'); s=$$?; \
	  $(call AFTER,The thread tests); exit $$s

# The benchmarks (optimised build; not tests): the selection on a generated
# catalogue against the plain read of its files (archives read afresh and
# kept in memory, one thread, and the program's parallel run), start-up to
# the main window on 150 series, a family chart redraw, and a long text laid
# out in a table row. Each prints min and median over its repetitions with
# the machine's load, and its ratios on lines of their own; each is stopped
# after BENCH_TIMEOUT seconds.
BENCH_BUILD ?= build-bench
BENCH_TIMEOUT ?= 600
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench_selection bench_avvio bench_grafico bench_stampa
	@echo "uptime: $$(uptime)"
	@timeout $(BENCH_TIMEOUT) $(BENCH_BUILD)/bench/bench_selection
	@timeout $(BENCH_TIMEOUT) $(BENCH_BUILD)/bench/bench_avvio 2> /dev/null
	@QT_QPA_PLATFORM=offscreen timeout $(BENCH_TIMEOUT) $(BENCH_BUILD)/bench/bench_grafico
	@QT_QPA_PLATFORM=offscreen timeout $(BENCH_TIMEOUT) $(BENCH_BUILD)/bench/bench_stampa

# Each reader of outside data fuzzed (clang, libFuzzer): briefly in the test
# command, for FUZZ_SECONDS each with `make fuzz`.
FUZZ_CI_SECONDS ?= 15
FUZZ_SECONDS ?= 600
test-fuzz: picture
	@fuzz/run-fuzzers.sh $(FUZZ_CI_SECONDS) $(JOBS); s=$$?; \
	  $(call AFTER,The fuzz targets); exit $$s

fuzz: deps
	@fuzz/run-fuzzers.sh $(FUZZ_SECONDS) $(JOBS)

clean:
	@rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(BENCH_BUILD) build-fuzz
