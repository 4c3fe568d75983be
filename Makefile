# Shortcuts; ./run.sh and ./test.sh do the set-up.
.PHONY: run test bench
run:
	./run.sh
test:
	./test.sh
bench:
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
	cmake --build build/bench -j $$(nproc)
	for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done
