# make run   builds everything and starts the program on the demo archive
# make test  builds everything and runs all tests
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test clean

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

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	@rm -rf $(BUILD)
