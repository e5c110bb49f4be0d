"""Threads drawing into separate arrays at once get what one thread gets."""

from __future__ import annotations

from concurrent.futures import ThreadPoolExecutor

import numpy as np
import numpy.typing as npt
from conftest import random_list

import ovantra


def test_threads_drawing_separate_arrays() -> None:
    lists = [random_list(seed=100 + i, count=300, width=300, height=200) for i in range(8)]
    serial = []
    for table in lists:
        image = np.zeros((200, 300), np.uint8)
        ovantra.draw_list(image, table)
        serial.append(image)

    def draw(i: int) -> npt.NDArray[np.uint8]:
        image = np.zeros((200, 300), np.uint8)
        for _ in range(3):
            image[...] = 0
            ovantra.draw_list(image, lists[i])
        # Single calls and strided views take the same road without the GIL.
        view = np.zeros((400, 300), np.uint8)[::-2]
        ovantra.fill_outlined(view, 150, 100, 60, 20, i * 0.1, 1, 2)
        return image

    with ThreadPoolExecutor(max_workers=4) as pool:
        parallel = list(pool.map(draw, range(len(lists))))
    for one, many in zip(serial, parallel):
        np.testing.assert_array_equal(one, many)
