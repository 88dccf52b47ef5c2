# make run: build the fixed program and run it.  make programs: build the
# other programs and the Python module.  make test: install what the tests
# need, build everything and run every test.  make bench: benchmarks.
# make screenshots: the page's screenshots of the browser test, into docs/.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run programs test bench screenshots clean

# A new build needs only the compiler; a build configured before keeps
# what it builds (the programs and tests of make test stay buildable).
run:
	tools/install_dependencies.sh core
	test -f $(BUILD)/CMakeCache.txt || \
	    cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DFISSION_PROGRAMS=OFF -DFISSION_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target fission-yields
	./$(BUILD)/fission-yields

programs:
	tools/install_dependencies.sh programs
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DFISSION_PROGRAMS=ON \
	    $$(test -f $(BUILD)/CMakeCache.txt || echo -DFISSION_TESTS=OFF)
	cmake --build $(BUILD) -j $(JOBS)

# The tests run in the release build, then again in a build with address
# and undefined-behaviour sanitizers; the explorer runs once over two MPI
# ranks; every parser is fuzzed for FUZZ_SECONDS (see the README for longer runs).
FUZZ_SECONDS ?= 15

test:
	tools/install_dependencies.sh all
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DFISSION_PROGRAMS=ON -DFISSION_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	tools/run_sanitizer_tests.sh $(BUILD)-sanitize $(JOBS)
	tools/run_mpi_test.sh $(BUILD)-mpi $(JOBS)
	tools/run_fuzzers.sh $(FUZZ_SECONDS) $(BUILD)-fuzz $(JOBS)

bench:
	tools/install_dependencies.sh all
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DFISSION_PROGRAMS=ON -DFISSION_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS) --target yields_benchmark throughput_benchmark explorer_benchmark neutrons_benchmark sampling_benchmark case_benchmark \
	    endf_writer_benchmark
	./$(BUILD)/bench/yields_benchmark
	./$(BUILD)/bench/throughput_benchmark
	./$(BUILD)/bench/explorer_benchmark
	./$(BUILD)/bench/neutrons_benchmark
	./$(BUILD)/bench/sampling_benchmark
	./$(BUILD)/bench/case_benchmark
	./$(BUILD)/bench/endf_writer_benchmark

screenshots:
	tools/install_dependencies.sh all
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DFISSION_PROGRAMS=ON -DFISSION_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS) --target fission-yields-explore
	cd $(BUILD) && ctest --output-on-failure -R '^server_page'
	cp $(BUILD)/tests/server/screenshots/*.png docs/screenshots/

clean:
	rm -rf $(BUILD)
