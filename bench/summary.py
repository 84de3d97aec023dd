#!/usr/bin/env python3
"""The goal rows of one `make bench` run: the renderer's frames against
their memory floor and the start against reading its files, each figure
from the JSON the benchmark program wrote in this run, with the machine it
ran on as the program read it.

Usage: bench/summary.py BENCH_DIR (where bench_renderer.json and
bench_startup.json are)."""
import json
import os
import sys


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def machine(context):
    return "{} (family {}, model {}), clock measured {} GHz, load {}".format(
        context.get("cpu_name", "?"), context.get("cpu_family", "?"), context.get("cpu_model", "?"),
        context.get("clock_ghz_measured", "?"), context.get("load_average", "?"))


def main():
    where = sys.argv[1] if len(sys.argv) > 1 else "build/bench"
    renderer = load(os.path.join(where, "bench_renderer.json"))
    startup = load(os.path.join(where, "bench_startup.json"))
    rows = []
    if renderer:
        print("renderer:", machine(renderer["context"]), "- kernels:", renderer["context"].get("kernels", "?"))
        goals = {"Backdrop/opaque": 1.5, "Backdrop/blended": 2.0, "View": 2.0}
        for b in renderer["benchmarks"]:
            name = b["name"].replace("/manual_time", "")
            if "x_floor" not in b:
                continue
            # The goals hold for the widest path and for AVX2 alone.
            goal = goals.get(name[len("OnAvx2/"):] if name.startswith("OnAvx2/") else name)
            rows.append((name, b["best_ns"] / 1000, b["floor_ns"] / 1000, b["x_floor"], goal))
    if startup:
        print("start-up:", machine(startup["context"]))
        for b in startup["benchmarks"]:
            if b["name"].startswith("BM_StartToFirstFrame"):
                rows.append(("start to the first frame (mean " + format(b["x_read_mean"], ".2f") + " x)",
                             b["start_best_ms"] * 1000, b["read_best_ms"] * 1000, b["x_read"], 4.0))
    if not rows:
        print("no benchmark results in", where)
        return 1
    print("| what | best (us) | floor or peer, best (us) | ratio | goal |")
    print("|---|---|---|---|---|")
    for name, best, floor, ratio, goal in rows:
        verdict = "" if goal is None else ("within {} x: {}".format(goal, "met" if ratio <= goal else "not met"))
        print("| {} | {:.1f} | {:.1f} | {:.2f} | {} |".format(name, best, floor, ratio, verdict))
    return 0


if __name__ == "__main__":
    sys.exit(main())
