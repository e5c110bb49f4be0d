"""ovantra.dask.draw_array equals one draw_list on the whole image, bit for bit."""

from __future__ import annotations

from collections.abc import Iterator
from typing import Any

import dask
import numpy as np
import pytest
from conftest import ListTable, centre_table, random_list

import ovantra
import ovantra.dask


def whole(table: Any, shape: tuple[int, int], background: Any, dtype: Any = np.uint8) -> Any:
    image = np.full(shape, background, dtype)
    ovantra.draw_list(image, table)
    return image


# Tiles of one pixel, uneven tiles, tiles larger than the image, one tile.
CHUNKINGS: list[Any] = [((1, 2, 3, 150, 35), (97, 1, 63)), (64, 50), 1000, -1]


@pytest.mark.parametrize("chunks", CHUNKINGS)
def test_tiles_equal_the_whole_image(chunks: Any, mixed_list: ListTable) -> None:
    table = random_list(seed=21, count=300, width=161, height=191)
    array = ovantra.dask.draw_array(table, (191, 161), chunks, background=9)
    assert array.dtype == np.uint8 and array.shape == (191, 161)
    with dask.config.set(scheduler="synchronous"):
        np.testing.assert_array_equal(array.compute(), whole(table, (191, 161), 9))


@pytest.mark.parametrize("chunks", [((1, 40, 9, 100), (64, 7, 129)), (16, 20)])
@pytest.mark.parametrize("angle", [1e200, -1.59e200, 3.0e15, 0.0, 0.7, -2.5])
def test_tiles_equal_the_whole_image_at_any_angle(angle: float, chunks: Any) -> None:
    # Angles far beyond 2 pi, where a box from cos and sin of the raw value misses pixels.
    table = random_list(seed=22, count=120, width=200, height=150)
    table["angle"] = np.full(120, angle)
    array = ovantra.dask.draw_array(table, (150, 200), chunks, background=4)
    with dask.config.set(scheduler="synchronous"):
        np.testing.assert_array_equal(array.compute(), whole(table, (150, 200), 4))


def test_tiles_use_the_library_bounds() -> None:
    table = random_list(seed=23, count=40, width=100, height=100)
    table["angle"][::2] = -1.59e200
    array = ovantra.dask.draw_array(table, (100, 100), 25)
    graph = dict(array.__dask_graph__())
    for key, task in graph.items():
        i, j = key[1:]
        rows = task[1]
        assert task[-2] == (25 * j, 25 * i)  # the tile's origin in the image
        for cx, cy, a, b, angle in rows[:5].T:
            x0, y0, x1, y1 = ovantra.bounds(cx, cy, a, b, angle)
            assert x0 <= 25 * j + 24 and x1 >= 25 * j and y0 <= 25 * i + 24 and y1 >= 25 * i
    # And every ellipse whose bounds meet a tile is in it.
    met = sum(task[1].shape[1] for task in graph.values())
    expected = 0
    for row in range(40):
        x0, y0, x1, y1 = ovantra.bounds(*(table[k][row] for k in ("cx", "cy", "a", "b", "angle")))
        x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, 99), min(y1, 99)
        if x0 <= x1 and y0 <= y1:
            expected += (y1 // 25 - y0 // 25 + 1) * (x1 // 25 - x0 // 25 + 1)
    assert met == expected


def test_a_tile_gets_only_the_ellipses_that_meet_it() -> None:
    table = {"cx": [10.0, 90.0], "cy": [10.0, 90.0], "a": [5.0, 5.0], "b": [3.0, 3.0],
             "angle": [0.0, 0.0], "fill": [1, 2]}
    array = ovantra.dask.draw_array(table, (100, 100), 50)
    graph = dict(array.__dask_graph__())
    ellipses = {key[1:]: task[1].shape[1] for key, task in graph.items()}
    assert ellipses == {(0, 0): 1, (0, 1): 0, (1, 0): 0, (1, 1): 1}


def test_empty_list_and_empty_image() -> None:
    table = {k: np.empty(0) for k in ("cx", "cy", "a", "b", "angle", "fill")}
    with dask.config.set(scheduler="synchronous"):
        assert (ovantra.dask.draw_array(table, (30, 20), 8, background=3).compute() == 3).all()
        assert ovantra.dask.draw_array(random_list(1, 10, 5, 5), (0, 7), 4).compute().shape == (0, 7)


@pytest.mark.parametrize(
    "kwargs, error, message",
    [
        ({"shape": (10,)}, TypeError, "shape"),
        ({"shape": (10.0, 5)}, TypeError, "shape"),
        ({"shape": (-1, 5)}, ovantra.Error, "shape"),
        ({"background": 256}, ovantra.Error, "background: 256"),
        ({"background": 1.5}, TypeError, "background"),
        ({"background": 2**32, "dtype": np.uint32}, ovantra.Error, "background: 4294967296 is not a uint32"),
        ({"dtype": np.complex64}, TypeError, "dtype: complex64 is not drawn"),
        ({"dtype": "no such type"}, TypeError, "dtype"),
    ],
)
def test_bad_arguments_raise_at_once(kwargs: dict[str, Any], error: type[Exception], message: str) -> None:
    args: dict[str, Any] = {"table": random_list(1, 10, 50, 50), "shape": (50, 50), "chunks": 10}
    with pytest.raises(error, match=message):
        ovantra.dask.draw_array(**(args | kwargs))


def labels(count: int, width: int, height: int, seed: int) -> dict[str, Any]:
    """A label list: every row fills its own label, up to 2**32 - 1, and outlines some in
    another."""
    table: dict[str, Any] = random_list(seed=seed, count=count, width=width, height=height)
    rng = np.random.default_rng(seed)
    table["fill"] = np.sort(rng.choice(2**32 - 1, count, replace=False)) + 1
    table["outline"] = np.where(rng.random(count) < 0.3, 2**32 - 1 - np.arange(count), -1)
    del table["xor"]
    return table


@pytest.mark.parametrize("dtype", [np.uint32, np.uint64, np.int64, np.float32, np.bool_])
def test_tiles_of_any_dtype_equal_the_whole_image(dtype: Any) -> None:
    table = labels(250, 161, 191, seed=24)
    if dtype is np.bool_:
        table["fill"], table["outline"] = table["fill"] % 2, np.where(table["outline"] < 0, -1, 1)
    if dtype is np.float32:
        table["fill"] = table["fill"] / 2**20
    array = ovantra.dask.draw_array(table, (191, 161), ((1, 40, 150), (64, 97)), dtype=dtype)
    assert array.dtype == dtype
    with dask.config.set(scheduler="synchronous"):
        np.testing.assert_array_equal(array.compute(), whole(table, (191, 161), 0, dtype))


def test_bad_row_raises_before_computing() -> None:
    table = random_list(1, 10, 50, 50)
    table["b"][7] = -3.0
    with pytest.raises(ovantra.Error, match="row 7"):
        ovantra.dask.draw_array(table, (50, 50), 10)


@pytest.fixture(scope="module")
def cluster_client() -> Iterator[Any]:
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None
    ) as cluster, distributed.Client(cluster) as client:
        yield client


def test_uint32_labels_on_a_local_cluster(cluster_client: Any) -> None:
    table = labels(500, 600, 500, seed=32)
    assert table["fill"].max() > 2**31
    array = ovantra.dask.draw_array(table, (500, 600), (128, 200), dtype=np.uint32)
    result = cluster_client.compute(array).result()
    assert result.dtype == np.uint32
    np.testing.assert_array_equal(result, whole(table, (500, 600), 0, np.uint32))


def test_on_a_local_cluster_of_two_processes(cluster_client: Any) -> None:
    table = random_list(seed=31, count=600, width=600, height=500)
    array = ovantra.dask.draw_array(table, (500, 600), (128, 200), background=1)
    workers = cluster_client.run(lambda: __import__("os").getpid())
    assert len(set(workers.values())) == 2
    np.testing.assert_array_equal(cluster_client.compute(array).result(), whole(table, (500, 600), 1))


@pytest.mark.parametrize("chunks", CHUNKINGS + [(7, 300)])
def test_centre_rule_tiles_equal_the_whole_image(chunks: Any) -> None:
    # Sub-pixel centres, rings, OR and XOR, a semi-axis of 0, ellipses across the borders.
    table = centre_table(seed=24, count=300)
    shape = (191, 161)
    array = ovantra.dask.draw_array(table, shape, chunks, background=9, rule="centres")
    expected = np.full(shape, 9, np.uint8)
    ovantra.draw_list(expected, table, rule="centres")
    with dask.config.set(scheduler="synchronous"):
        np.testing.assert_array_equal(array.compute(), expected)


def test_centre_rule_tiles_hold_far_centres_with_fine_fractions() -> None:
    # Centres near 0 with every bit of a double's fraction, drawn into tiles far from them:
    # moving such a centre by the tile's offset is not exact in float64, so these tiles paint
    # the rows from the whole image's spans. Every colour, rings and boundaries.
    rng = np.random.default_rng(25)
    count = 120
    colours = rng.integers(1, 256, (4, count)).astype(np.float64)
    colours[rng.random((4, count)) < 0.4] = np.nan
    colours[0][np.isnan(colours).all(axis=0)] = 5
    table = {
        "cx": rng.uniform(-3, 3, count) / 7, "cy": rng.uniform(-3, 3, count) / 3,
        "a": rng.uniform(200, 900, count), "b": rng.uniform(200, 900, count),
        "angle": rng.uniform(0, 7, count), "fill": colours[0], "outline": colours[1],
        "or": colours[2], "xor": colours[3],
        "width": np.where(rng.random(count) < 0.5, 1.0 / 3, np.nan),
    }
    array = ovantra.dask.draw_array(table, (700, 900), (61, 83), rule="centres")
    expected = np.zeros((700, 900), np.uint8)
    ovantra.draw_list(expected, table, rule="centres")
    with dask.config.set(scheduler="synchronous"):
        np.testing.assert_array_equal(array.compute(), expected)


@pytest.mark.parametrize("colour", ["fill", "outline"])
def test_centre_rule_tiles_do_not_round_a_moved_centre(colour: str) -> None:
    # Exactly: pixel (1000, 0) lies 2^-50 beyond the circle of radius 1000 around
    # (-2^-50, 0). Moved into a tile at x = 960 in float64 the centre would become -960
    # exactly, and the pixel would lie on the circle, inside.
    table = {"cx": [-(2.0**-50)], "cy": [0.0], "a": [1000.0], "b": [1000.0], "angle": [0.0],
             colour: [1]}
    expected = np.zeros((3, 1003), np.uint8)
    ovantra.draw_list(expected, table, rule="centres")
    assert expected[0, 999] and not expected[0, 1000]
    array = ovantra.dask.draw_array(table, (3, 1003), (3, 960), rule="centres")
    with dask.config.set(scheduler="synchronous"):
        np.testing.assert_array_equal(array.compute(), expected)


@pytest.mark.parametrize("rule", ["trace", "centres"])
def test_tiles_drawn_on_threads_equal_the_whole_image(rule: Any) -> None:
    table = centre_table(seed=26, count=200) if rule == "centres" else random_list(26, 200, 161, 191)
    array = ovantra.dask.draw_array(table, (191, 161), (100, 90), rule=rule, threads=2)
    expected = np.zeros((191, 161), np.uint8)
    ovantra.draw_list(expected, table, rule=rule, threads=1)
    with dask.config.set(scheduler="synchronous"):
        np.testing.assert_array_equal(array.compute(), expected)
    with pytest.raises(ovantra.Error, match="^draw_array: threads is -2"):
        ovantra.dask.draw_array(table, (191, 161), 100, threads=-2)
