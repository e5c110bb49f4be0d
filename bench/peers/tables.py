"""The tables of docs/performance.md from one run of ovantra_peer_bench.

    taskset -c 1 build/default/bench/peers/ovantra_peer_bench --benchmark_filter='BM_Size|BM_Presses' \\
      --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \\
      --benchmark_report_aggregates_only=true --benchmark_out=run.json --benchmark_out_format=json
    python3 bench/peers/tables.py run.json

Prints, in Markdown, the per-size table (time per ellipse: ours, OpenCV's, the floor's, and the
ratios) and the presses table, from the medians of the run.
"""

from __future__ import annotations

import json
import re
import sys
from typing import Any

PAINTS = ("Fill", "Outline", "FillOutlined")


def medians(path: str) -> dict[str, dict[str, Any]]:
    with open(path, encoding="utf-8") as f:
        run = json.load(f)
    return {
        b["run_name"]: b
        for b in run["benchmarks"]
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median"
    }


def duration(seconds: float) -> str:
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def per_call(m: dict[str, dict[str, Any]], name: str) -> float | None:
    b = m.get(name)
    return None if b is None else float(b["per_call"])


def size_table(m: dict[str, dict[str, Any]]) -> list[str]:
    cells = sorted(
        {
            (int(g[1]), int(g[2]))
            for name in m
            if (g := re.fullmatch(r"BM_SizeFill/a:(\d+)/a_over_b:(\d+)", name))
        }
    )
    head = "| a × b |"
    rule = "|---|"
    for paint in PAINTS:
        head += f" {paint}: ours · OpenCV · floor | OpenCV ÷ ours · ours ÷ floor |"
        rule += "---|---|"
    lines = [head, rule]
    for a, a_over_b in cells:
        b = max(a / a_over_b, 0.5)
        row = f"| {a} × {b:g} |"
        for paint in PAINTS:
            suffix = f"/a:{a}/a_over_b:{a_over_b}"
            ours = per_call(m, f"BM_Size{paint}{suffix}")
            peer = per_call(m, f"BM_Size{paint}OpenCV{suffix}")
            floor = per_call(m, f"BM_Size{paint}Floor{suffix}")
            times = " · ".join("–" if t is None else duration(t) for t in (ours, peer, floor))
            ratios = " · ".join(
                "–" if x is None or y is None else f"{x / y:.2f}"
                for x, y in ((peer, ours), (ours, floor))
            )
            row += f" {times} | {ratios} |"
        lines.append(row)
    return lines


def presses_table(m: dict[str, dict[str, Any]]) -> list[str]:
    def time(name: str) -> float:
        b = m[f"{name}/iterations:1500"]
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        return float(b["cpu_time"]) * scale

    ours, floor, peer = time("BM_Presses"), time("BM_PressesFloor"), time("BM_PressesOpenCV")
    return [
        "| per press | `BM_Presses` | `BM_PressesFloor` | `BM_PressesOpenCV` "
        "| ours ÷ floor | OpenCV ÷ ours |",
        "|---|---|---|---|---|---|",
        f"| median | {duration(ours)} | {duration(floor)} | {duration(peer)} "
        f"| {ours / floor:.2f} | {peer / ours:.2f} |",
    ]


def main(argv: list[str]) -> int:
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    m = medians(argv[1])
    if any(name.startswith("BM_Size") for name in m):
        print("\n".join(size_table(m)) + "\n")
    if "BM_Presses/iterations:1500" in m:
        print("\n".join(presses_table(m)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
