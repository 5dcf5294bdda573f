# The two commands of the README, and a few more for people who work on quelt.
BUILD     ?= build
ASAN      ?= build-asan
LINTDIR   ?= build-lint
PREFIX    ?= /usr/local
GENERATOR := -G Ninja
JOBS      ?= $(shell nproc)

.PHONY: demo demo-terminal check deps format-check layers-check lint build test asan-test valgrind fuzz-check bench install clean

demo: demo-terminal deps build
	@scratch=$$(mktemp -d "$${TMPDIR:-/tmp}/quelt-demo-XXXXXX") && \
	  cp -r examples/. "$$scratch"/ && cd "$$scratch" && \
	  echo "quelt demo in $$scratch" && exec "$(CURDIR)/$(BUILD)/quelt"

# quelt takes the terminal it is started in: piped or redirected, the demo would only fail.
demo-terminal:
	@if [ ! -t 0 ] || [ ! -t 1 ]; then \
	  echo "make demo: run it in a terminal, with its input and output neither piped nor redirected: quelt takes the terminal over" >&2; \
	  exit 2; \
	fi

check: deps format-check layers-check lint build test asan-test fuzz-check
	@tools/skipped-tests.sh $(BUILD) $(ASAN)

deps:
	@tools/install-deps.sh

# The code's format is .clang-format; this fails on any file that differs from it.
format-check:
	@git ls-files -- 'main.cpp' 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
	  'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' | xargs clang-format --dry-run --Werror

# Folders are layers: an include may point down the list in the script, never up.
layers-check:
	@tools/check-layers.sh

# src/ compiled once with every warning an error, then clang-tidy's checks of .clang-tidy over
# it; either fails on any finding.
lint:
	cmake -S . -B $(LINTDIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DQUELT_WERROR=ON
	cmake --build $(LINTDIR) -j $(JOBS) --target quelt
	run-clang-tidy -p $(LINTDIR) -j $(JOBS) -quiet '/src/' >$(LINTDIR)/clang-tidy.log 2>&1 || \
	  { grep -E 'warning:|error:' $(LINTDIR)/clang-tidy.log; exit 1; }
	@! grep -E 'warning:|error:' $(LINTDIR)/clang-tidy.log

build:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS)

# The SSH test's sshd comes out of Debian's package before the tests run (they may run where
# there is no network); when it cannot, the test says why.
test:
	rm -rf $(BUILD)/skipped
	@tools/openssh-for-tests.sh $(BUILD)/openssh >/dev/null || true
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan-test:
	cmake -S . -B $(ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)
	@# ncurses loads libgpm for the Linux console, and an allocation of libgpm's is reported as a
	@# leak once the library is unloaded, with no frame to suppress: the sanitized runs go without.
	rm -rf $(ASAN)/skipped
	@tools/openssh-for-tests.sh $(ASAN)/openssh >/dev/null || true
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 NCURSES_GPM_TERMS= \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# The unit suite and the end-to-end tests under memcheck, once (too slow for check). A forked
# child that fails to start a program ends without unwinding, so its report would only show the
# parent's memory.
valgrind: build
	cd $(BUILD)/tests && valgrind --error-exitcode=1 --leak-check=full --child-silent-after-fork=yes \
	  --suppressions=$(CURDIR)/tests/valgrind.supp \
	  ./quelt_tests
	tools/valgrind-e2e.sh $(BUILD)

fuzz-check:
	@if [ -f fuzz/CMakeLists.txt ]; then tools/fuzz-check.sh; fi

bench: deps
	tools/bench.sh

# DESTDIR, from the command line or the environment, stages the install for a package.
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN) $(LINTDIR) build-fuzz build-release
