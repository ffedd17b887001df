#!/usr/bin/env bash
# READ of a 10 MB file of Lisp data by korva and by CLISP, side by side.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
"$root/bench/install_peers"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target read_bench >/dev/null
data="$build/read_bench_data.lsp"
[ -f "$data" ] || python3 "$root/bench/make_lisp_data.py" "$data" $((10 * 1024 * 1024))
echo "file: $(stat -c %s "$data") bytes"
"$build/bench/read_bench" "$data"
clisp -q -norc "$root/bench/read_bench.lisp" "$data"
