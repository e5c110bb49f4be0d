"""Threads drawing into separate arrays at once get what one thread gets."""

from __future__ import annotations

from concurrent.futures import ThreadPoolExecutor

import numpy as np
import numpy.typing as npt
from conftest import random_list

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
