#!/usr/bin/env python3
"""Writes about SIZE bytes of ordinary Lisp data (nested lists of symbols,
numbers and strings) to PATH: make_lisp_data.py PATH [SIZE]."""
import random
import sys

path = sys.argv[1]
size = int(sys.argv[2]) if len(sys.argv) > 2 else 10 * 1024 * 1024
rng = random.Random(1)
words = ["alpha", "beta", "gamma", "delta", "widget", "price", "count", "name", "tag", "red", "green",
         "blue", "item", "order", "customer", "total", "x", "y", "z", "point", "line", "node"]
symbols = [f"{rng.choice(words)}-{i}" for i in range(1000)] + words


def atom():
    k = rng.randrange(10)
    if k < 4:
        return rng.choice(symbols)
    if k < 6:
        return str(rng.randrange(-100000, 100000))
    if k == 6:
        return f"{rng.uniform(-1000, 1000):.4f}"
    if k == 7:
        return f":{rng.choice(words)}"
    return '"' + " ".join(rng.choice(words) for _ in range(rng.randrange(1, 5))) + '"'


def form(depth):
    if depth > 3 or rng.randrange(4) == 0:
        return atom()
    return "(" + " ".join(form(depth + 1) for _ in range(rng.randrange(1, 7))) + ")"


written = 0
with open(path, "w") as out:
    n = 0
    while written < size:
        line = f"(record {n} {form(0)} {form(1)} {form(1)})\n"
        out.write(line)
        written += len(line)
        n += 1
