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
