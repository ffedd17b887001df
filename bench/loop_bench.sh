#!/usr/bin/env bash
# The loop-heavy program in korva and in CLISP's interpreter, timed side by
# side. Both read the same forms from standard input.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
command -v clisp >/dev/null || { echo "clisp is not installed"; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target korva >/dev/null
program="$root/bench/loop_bench.lisp"
/usr/bin/time -f "korva: %e s, %M KB" "$build/korva" < "$program" >/dev/null
/usr/bin/time -f "clisp: %e s, %M KB" clisp -q -norc < "$program" >/dev/null
