#!/usr/bin/env bash
# List-heavy and arithmetic-heavy work run by korva and by CLISP's interpreter
# from the same source file: SORT of 20000 numbers, MAPCAR and APPEND over
# long lists, arithmetic over them, recursion and loops. Processor seconds
# (user + system) per run, steadier than wall-clock time on a shared machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
"$root/bench/install_peers"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target korva >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
random.seed(7)
numbers = " ".join(str(random.randint(-1000000, 1000000)) for _ in range(20000))
ratios = " ".join(f"{random.randint(1, 999)}/{random.randint(1, 999)}" for _ in range(2000))
setup = f"(set 'data '({numbers}))\n(set 'ratios '({ratios}))\n"
programs = {
    # Every program leaves a small result, so printing costs nothing.
    "sort": "(length (sort (append data nil) '<))\n" * 20,
    "mapcar": "(length (mapcar '1+ (mapcar '- data)))\n" * 50,
    "arithmetic": "(length (mapcar '+ data data data (mapcar '* data data)))\n"
                  "(length (mapcar 'max data (mapcar '- data) (mapcar '/ data (mapcar '1+ (mapcar 'abs data)))))\n"
                  "(length (mapcar '* ratios ratios (mapcar '+ ratios ratios)))\n" * 10,
    "rounding": "(length (mapcar 'floor data (mapcar '1+ (mapcar 'abs data))))\n" * 20,
    "fib": "(defun fib (n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))\n(fib 25)\n",
    "loop": "(let ((s 0) (f 0.0)) (dotimes (i 200000) (setq s (+ s (* i i)) f (+ f (/ i 3)))) (list (floor s 1000) (round f)))\n",
    "set": "(length (member 1000001 data))\n(length (assoc 5 (mapcar 'list data)))\n" * 20,
}
for name, body in programs.items():
    with open(f"{work}/{name}.lsp", "w") as f:
        f.write(setup + body)
with open(f"{work}/setup.lsp", "w") as f:
    f.write(setup)
PY

seconds() {  # command...: processor seconds (user + system) of one run
  /usr/bin/time -f "%U %S" -o "$work/time" "$@" >/dev/null 2>&1 </dev/null
  awk '{ print $1 + $2 }' "$work/time"
}

printf "%-12s %10s %10s\n" program korva clisp
base_k=$(seconds "$build/korva" "$work/setup.lsp")
base_c=$(seconds clisp -q -norc "$work/setup.lsp")
printf "%-12s %10.3f %10.3f\n" "(load data)" "$base_k" "$base_c"
for name in sort mapcar arithmetic rounding fib loop set; do
  k=$(seconds "$build/korva" "$work/$name.lsp")
  c=$(seconds clisp -q -norc "$work/$name.lsp")
  printf "%-12s %10.3f %10.3f\n" "$name" "$k" "$c"
done
