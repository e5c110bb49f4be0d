"""A 20,000 x 20,000 label image of 200,000 ellipses, rendered in tiles on Dask.

    build/python-venv/bin/python bench/python/dask_label_image.py [--check]

Times the same lazy array computed on a distributed.LocalCluster of 2 worker processes and
on Dask's threaded scheduler (drawing releases the GIL), and, with --check, compares it with
one draw_list on the whole image.
"""

from __future__ import annotations

import argparse
import time

import dask
import distributed
import numpy as np
import numpy.typing as npt

import ovantra
import ovantra.dask

SIDE = 20_000
COUNT = 200_000


def label_list() -> dict[str, npt.NDArray[np.float64]]:
    rng = np.random.default_rng(20)
    a = rng.uniform(4, 60, COUNT)
    return {
        "cx": rng.uniform(0, SIDE, COUNT),
        "cy": rng.uniform(0, SIDE, COUNT),
        "a": a,
        "b": a * rng.uniform(0.2, 1.0, COUNT),
        "angle": rng.uniform(0, np.pi, COUNT),
        "fill": 1.0 + np.arange(COUNT) % 255,  # labels 1 ... 255, 0 the background
    }


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--check", action="store_true", help="compare with one draw_list")
    args = parser.parse_args()
    table = label_list()

    start = time.perf_counter()
    labels = ovantra.dask.draw_array(table, (SIDE, SIDE), chunks=2000)
    print(f"graph of {labels.npartitions} tiles: {time.perf_counter() - start:.2f} s")

    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster):
        start = time.perf_counter()
        labelled = int((labels != 0).sum().compute())
        print(f"LocalCluster, 2 worker processes, labelled pixels counted on the workers: "
              f"{time.perf_counter() - start:.2f} s")
        start = time.perf_counter()
        on_cluster = labels.compute()
        print(f"LocalCluster, 2 worker processes, the image gathered into this process: "
              f"{time.perf_counter() - start:.2f} s")
    assert labelled == np.count_nonzero(on_cluster)

    with dask.config.set(scheduler="threads", num_workers=2):
        start = time.perf_counter()
        threaded = labels.compute()
        print(f"threaded scheduler, 2 threads: {time.perf_counter() - start:.2f} s")
    assert np.array_equal(on_cluster, threaded)
    print(f"labelled pixels: {np.count_nonzero(threaded) / threaded.size:.1%}")

    if args.check:
        whole = np.zeros((SIDE, SIDE), np.uint8)
        start = time.perf_counter()
        ovantra.draw_list(whole, table)
        print(f"one draw_list on the whole image: {time.perf_counter() - start:.2f} s")
        print("equal bit for bit:", bool(np.array_equal(whole, threaded)))


if __name__ == "__main__":
    main()
