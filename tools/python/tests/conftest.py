"""Shared fixtures: seeded lists of ellipses, and the command line to compare with."""

from __future__ import annotations

import os
import sys
from pathlib import Path

import numpy as np
import numpy.typing as npt
import pytest

# The shape checks are shared with the benchmarks.
sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "bench" / "python"))

ListTable = dict[str, npt.NDArray[np.float64]]
# cx, cy, a, b, angle
Ellipse = tuple[float, float, float, float, float]


def pytest_addoption(parser: pytest.Parser) -> None:
    parser.addoption(
        "--ovantra-render",
        default=os.environ.get("OVANTRA_RENDER"),
        help="path of the ovantra-render program; its tests are skipped without it",
    )


@pytest.fixture(scope="session")
def render_program(request: pytest.FixtureRequest) -> Path:
    given = request.config.getoption("--ovantra-render")
    if not given:
        pytest.skip("no --ovantra-render given")
    path = Path(str(given))
    # Asked for but missing is a broken build, not a reason to skip.
    assert path.is_file() and os.access(path, os.X_OK), f"{path} is not a program"
    return path


def random_list(seed: int, count: int, width: int, height: int) -> ListTable:
    """Ellipses of every kind over an image and its borders: demo-sized, thin, tiny, large,
    b > a, fractional centres with ties, rows with and without each colour."""
    rng = np.random.default_rng(seed)
    a = np.concatenate(
        [
            rng.uniform(40, 89, count // 4),
            rng.uniform(0.6, 4, count // 4),
            rng.uniform(100, 100 + 3 * max(width, height), count // 8),
            rng.uniform(5, 60, count - count // 4 - count // 4 - count // 8),
        ]
    )
    rng.shuffle(a)
    b = a * rng.uniform(0.01, 1.3, count)
    b = np.clip(b, 0.6, None)
    cx = rng.uniform(-0.3 * width, 1.3 * width, count)
    cy = rng.uniform(-0.3 * height, 1.3 * height, count)
    ties = rng.random(count) < 0.2
    cx[ties] = np.floor(cx[ties]) + 0.5
    cy[ties] = np.floor(cy[ties]) + 0.5
    colours = rng.integers(-1, 256, (3, count)).astype(np.float64)
    colours[2][rng.random(count) < 0.6] = -1
    nothing = (colours < 0).all(axis=0)
    colours[1][nothing] = 255
    return {
        "cx": cx,
        "cy": cy,
        "a": a,
        "b": b,
        "angle": rng.uniform(-7, 7, count),
        "fill": colours[0],
        "outline": colours[1],
        "xor": colours[2],
    }


@pytest.fixture(scope="session")
def mixed_list() -> ListTable:
    return random_list(seed=11, count=400, width=257, height=191)


# The centre rule's tests draw on this shape.
SHAPE = (83, 117)


def random_ellipses(seed: int, count: int, grid: bool = False) -> list[Ellipse]:
    """Float centres over the image and across its borders, semi-axes 0 ... 300, thin ones,
    any angle. On the grid, values are multiples of 2^-20, so that moving a centre by a whole
    number of pixels is exact."""
    rng = np.random.default_rng(seed)
    height, width = SHAPE
    cx = rng.uniform(-0.3 * width, 1.3 * width, count)
    cy = rng.uniform(-0.3 * height, 1.3 * height, count)
    a = np.exp(rng.uniform(np.log(0.2), np.log(300), count))
    b = a * np.exp(rng.uniform(np.log(0.005), np.log(1.5), count))
    angle = rng.uniform(-7, 7, count)
    a[::17] = 0
    b[5::23] = 0
    rows = np.stack([cx, cy, a, b, angle], axis=1)
    if grid:
        rows = np.round(rows * 2.0**20) / 2.0**20
    return [(float(cx), float(cy), float(a), float(b), float(t)) for cx, cy, a, b, t in rows]


def centre_table(seed: int, count: int) -> ListTable:
    """random_ellipses with every colour column (-1: not drawn) and rings in half the rows."""
    rng = np.random.default_rng(seed)
    rows = np.array(random_ellipses(seed, count))
    colours = rng.integers(-1, 256, (4, count)).astype(np.float64)
    colours[:, rng.random(count) < 0.3] = -1
    colours[0][(colours < 0).all(axis=0)] = 9
    width = np.where(rng.random(count) < 0.5, rng.uniform(0.5, 6, count), np.nan)
    return {
        "cx": rows[:, 0], "cy": rows[:, 1], "a": rows[:, 2], "b": rows[:, 3], "angle": rows[:, 4],
        "fill": colours[0], "outline": colours[1], "or": colours[2], "xor": colours[3],
        "width": width,
    }
