"""Threads drawing into separate arrays at once get what one thread gets, and draw_list on
several threads draws what one thread draws, and what the rows drawn one after another draw."""

from __future__ import annotations

from concurrent.futures import ThreadPoolExecutor
from typing import Any

import numpy as np
import numpy.typing as npt
import pytest
from conftest import Ellipse, centre_table, random_list

import ovantra

Image = npt.NDArray[np.uint8]


def test_threads_drawing_separate_arrays() -> None:
    lists = [random_list(seed=100 + i, count=300, width=300, height=200) for i in range(8)]
    # Half of the lists at angles far beyond 2 pi.
    for i in range(0, len(lists), 2):
        lists[i]["angle"] = np.where(np.arange(300) % 2 == 0, 1e200, -1.59e200)

    def draw(i: int) -> tuple[Image, Image, Image]:
        image = np.zeros((200, 300), np.uint8)
        for _ in range(3):
            image[...] = 0
            ovantra.draw_list(image, lists[i])
        # Single calls and strided views take the same road without the GIL.
        canvas = np.zeros((400, 300), np.uint8)
        view = canvas[::-2, ::-1]
        ovantra.fill_outlined(view, 150, 100, 60, 20, i * 0.1, 1, 2)
        ovantra.draw_list(view, lists[i])
        transposed = np.zeros((300, 200), np.uint8).T
        ovantra.draw_list(transposed, lists[i])
        return image, canvas, transposed

    serial = [draw(i) for i in range(len(lists))]
    with ThreadPoolExecutor(max_workers=4) as pool:
        parallel = list(pool.map(draw, range(len(lists))))
    for i, (one, many) in enumerate(zip(serial, parallel)):
        for alone, together in zip(one, many):
            np.testing.assert_array_equal(alone, together, err_msg=f"list {i}")
    # The views hold what a contiguous drawing holds.
    for i, (image, canvas, transposed) in enumerate(serial):
        np.testing.assert_array_equal(transposed, image, err_msg=f"list {i}")
        expected = np.zeros((200, 300), np.uint8)
        ovantra.fill_outlined(expected, 150, 100, 60, 20, i * 0.1, 1, 2)
        ovantra.draw_list(expected, lists[i])
        np.testing.assert_array_equal(canvas[::-2, ::-1], expected, err_msg=f"list {i}")
        assert not canvas[-2::-2].any()


def paired_table(rule: str) -> dict[str, npt.NDArray[np.float64]]:
    """Ellipses over a 300 x 400 image with fills, outlines, OR-ed bits and XOR outlines, and
    XOR pairs: rows repeated later in the list with their XOR alone, which cancel."""
    table = centre_table(seed=41, count=240) if rule == "centres" else random_list(41, 240, 400, 300)
    if rule == "centres":
        for key in ("cx", "cy", "a", "b"):
            table[key] = table[key] * 3.4
    else:
        table["or"] = np.where(np.arange(240) % 3 == 0, 1 << (np.arange(240) % 32), np.nan)
    repeated = {key: values[::4].copy() for key, values in table.items()}
    for key in ("fill", "outline", "or"):
        repeated[key] = np.full(len(repeated["cx"]), np.nan)
    repeated["xor"] = np.where(np.isnan(table["xor"][::4]) | (table["xor"][::4] < 0), 0x5A, table["xor"][::4])
    table["xor"][::4] = repeated["xor"]
    return {key: np.concatenate([table[key], repeated[key]]) for key in table}


def drawn_in_turn(table: dict[str, npt.NDArray[np.float64]], rule: Any, shape: tuple[int, int]) -> npt.NDArray[np.uint32]:
    image = np.zeros(shape, np.uint32)
    for i in range(len(table["cx"])):
        ellipse: Ellipse = (
            float(table["cx"][i]), float(table["cy"][i]), float(table["a"][i]), float(table["b"][i]),
            float(table["angle"][i]),
        )
        width = float(table.get("width", np.full(i + 1, np.nan))[i])
        ring = None if rule == "trace" or np.isnan(width) else width
        colours = {k: table[k][i] for k in ("fill", "outline", "or", "xor") if k in table}
        use = {k: int(v) for k, v in colours.items() if not np.isnan(v) and v >= 0}
        if "fill" in use:
            ovantra.fill(image, *ellipse, use["fill"], rule=rule)
        if "outline" in use:
            ovantra.outline(image, *ellipse, use["outline"], rule=rule, width=ring)
        if "or" in use:
            ovantra.fill(image, *ellipse, use["or"], op="or", rule=rule)
        if "xor" in use:
            ovantra.outline_xor(image, *ellipse, use["xor"], rule=rule, width=ring)
    return image


@pytest.mark.parametrize("rule", ["trace", "centres"])
def test_draw_list_on_threads_equals_one_thread_and_the_rows_in_turn(rule: Any) -> None:
    table = paired_table(rule)
    expected = drawn_in_turn(table, rule, (300, 400))
    for threads in (1, 2, 3, 0):
        image = np.zeros((300, 400), np.uint32)
        ovantra.draw_list(image, table, rule=rule, threads=threads)
        np.testing.assert_array_equal(image, expected, err_msg=f"threads={threads}")
    # A view drawn with its rows bottom up and its columns strided, on two threads.
    canvas = np.zeros((300, 800), np.uint32)
    ovantra.draw_list(canvas[::-1, ::2], table, rule=rule, threads=2)
    np.testing.assert_array_equal(canvas[::-1, ::2], expected)
    assert not canvas[:, 1::2].any()


@pytest.mark.parametrize(
    "threads, error, message",
    [
        (-1, ovantra.Error, "draw_list: threads is -1; it must be 0 (every core) ... 4294967295"),
        (2**32, ovantra.Error, "draw_list: threads is 4294967296;"),
        (1.0, TypeError, "draw_list: threads: expected an int, got float"),
        (True, TypeError, "draw_list: threads: expected an int, got bool"),
        (None, TypeError, "draw_list: threads: expected an int, got NoneType"),
    ],
)
def test_bad_threads_are_refused_and_nothing_is_drawn(threads: Any, error: type[Exception], message: str) -> None:
    image = np.zeros((50, 60), np.uint8)
    with pytest.raises(error) as raised:
        ovantra.draw_list(image, {"cx": [30], "cy": [20], "a": [9], "b": [5], "angle": [0], "fill": [1]},
                          threads=threads)
    assert str(raised.value).startswith(message)
    assert not image.any()
