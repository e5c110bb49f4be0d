#!/usr/bin/env python3
"""The draw command streamed and in memory: 1,000,000 demo-sized ellipses drawn onto 65536 x 65536
(over the default --memory budget, so drawn in bands and streamed to the PNG) and onto
16384 x 16384 (held in memory). Reports each run's wall time, time per pixel and peak resident
memory (/usr/bin/time -v), against the goals: the streamed run under 600 MB, and its time per
pixel within 1.5 times the in-memory run's.

    bench/streamed_draw.py [--binary build/default/demo/commands/ovantra-render] [--runs 1]
                           [--count 1000000] [--threads 0] [--cpus 0,1] [--work DIR]

The lists are generated from a fixed seed, so every run draws the same pictures. A benchmark,
not a test: the figures depend on the machine and on what else runs on it.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def write_list(path, count, side):
    """count ellipses as the demo draws them (a 40 ... 89, b 3 ... a - 3, any angle in degrees,
    a fill and its complementary outline), centred anywhere on a side x side image."""
    state = 20261216

    def rand(n):
        nonlocal state
        state = (state * 6364136223846793005 + 1442695040888963407) & ((1 << 64) - 1)
        return (state >> 33) % n

    with open(path, "w") as f:
        f.write("cx,cy,a,b,angle,fill,outline\n")
        lines = []
        for _ in range(count):
            a = rand(50) + 40
            b = rand(a - 5) + 3
            fill = rand(254) + 1
            lines.append(f"{rand(side)},{rand(side)},{a},{b},{rand(180)},{fill},{255 - fill}\n")
            if len(lines) == 65536:
                f.writelines(lines)
                lines.clear()
        f.writelines(lines)


def run(binary, side, csv, out, threads, cpus):
    command = ["/usr/bin/time", "-v", binary, "draw", "--size", str(side), str(side),
               "--degrees", "--quiet", "--threads", str(threads), "--ellipses", csv, "--out", out]
    if cpus:
        command = ["taskset", "-c", cpus] + command
    start = time.monotonic()
    done = subprocess.run(command, capture_output=True, text=True)
    wall = time.monotonic() - start
    if done.returncode != 0:
        sys.exit(f"streamed_draw: {' '.join(command)} failed:\n{done.stderr}")
    rss_kb = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr).group(1))
    size = os.path.getsize(out)
    os.remove(out)
    return wall, rss_kb * 1024, size


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default="build/default/demo/commands/ovantra-render")
    parser.add_argument("--runs", type=int, default=1, help="runs of each; the median is shown")
    parser.add_argument("--count", type=int, default=1_000_000)
    parser.add_argument("--threads", type=int, default=0)
    parser.add_argument("--cpus", default="", help="taskset's CPU list, e.g. 0,1")
    parser.add_argument("--work", default=None, help="where the lists and images go")
    args = parser.parse_args()

    work = args.work or tempfile.mkdtemp(prefix="streamed-draw-")
    results = {}
    for name, side in (("streamed", 65536), ("in memory", 16384)):
        csv = os.path.join(work, f"list-{side}.csv")
        if not os.path.exists(csv):
            write_list(csv, args.count, side)
        runs = [run(args.binary, side, csv, os.path.join(work, f"out-{side}.png"), args.threads,
                    args.cpus) for _ in range(args.runs)]
        wall = statistics.median(r[0] for r in runs)
        rss = max(r[1] for r in runs)
        pixels = side * side
        results[name] = (wall, rss, pixels)
        print(f"{name:9}  {side} x {side}: {wall:7.2f} s  {wall / pixels * 1e9:6.2f} ns/pixel  "
              f"peak RSS {rss / 2**20:7.1f} MiB  PNG {runs[-1][2] / 2**20:.1f} MiB"
              f"  ({len(runs)} runs, median)")
    streamed, memory = results["streamed"], results["in memory"]
    ratio = (streamed[0] / streamed[2]) / (memory[0] / memory[2])
    print(f"streamed peak RSS {streamed[1] / 1e6:.0f} MB (goal < 600 MB): "
          f"{'met' if streamed[1] < 600e6 else 'MISSED'}")
    print(f"time per pixel, streamed / in memory: {ratio:.2f} (goal <= 1.5): "
          f"{'met' if ratio <= 1.5 else 'MISSED'}")


if __name__ == "__main__":
    main()
