# make run: configure, build and run the program.  make test: configure,
# build and run every test.  make bench: build and run the benchmark.
BUILD ?= build

.PHONY: run test bench configure clean

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

run: configure
	cmake --build $(BUILD) -j 2 --target fission-yields
	./$(BUILD)/fission-yields

test: configure
	cmake --build $(BUILD) -j 2
	cd $(BUILD) && ctest --output-on-failure

bench: configure
	cmake --build $(BUILD) -j 2 --target yields_benchmark
	./$(BUILD)/yields_benchmark

clean:
	rm -rf $(BUILD)
