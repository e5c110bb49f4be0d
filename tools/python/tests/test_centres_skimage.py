"""The centre rule against skimage.draw.ellipse, converted as docs/python.md gives it:
fill(image, cx, cy, a, b, angle, rule="centres") ~ ellipse(cy, cx, b, a, shape, rotation=angle).
scikit-image takes the open ellipse (Q < 1) where the centre rule takes the closed one, and
computes Q its own way in float64, so the two may differ only where Q is within float64's reach
of 1."""

from __future__ import annotations

import numpy as np
import pytest
from centre_reference import NEAR, centre_q

import ovantra

draw = pytest.importorskip("skimage.draw")

SHAPE = (140, 180)


def ellipses(seed: int, count: int) -> list[tuple[float, ...]]:
    rng = np.random.default_rng(seed)
    cx = rng.uniform(-20, 200, count)
    cy = rng.uniform(-20, 160, count)
    a = np.exp(rng.uniform(np.log(0.3), np.log(120), count))
    b = a * np.exp(rng.uniform(np.log(0.05), np.log(2), count))
    angle = rng.uniform(-4, 4, count)
    # A third on whole and half pixels at quarter turns, where pixel centres lie exactly on the
    # curve: the closed ellipse holds them, the open one does not.
    third = count // 3
    cx[:third], cy[:third] = np.round(cx[:third] * 2) / 2, np.round(cy[:third] * 2) / 2
    a[:third], b[:third] = np.round(a[:third] * 2) / 2 + 0.5, np.round(b[:third] * 2) / 2 + 0.5
    angle[:third] = rng.integers(0, 4, third) * (np.pi / 2)
    return [tuple(float(v) for v in row) for row in zip(cx, cy, a, b, angle)]


def test_centre_rule_equals_skimage_but_at_near_ties() -> None:
    differing = 0
    compared = 0
    for cx, cy, a, b, angle in ellipses(seed=31, count=300):
        ours = np.zeros(SHAPE, bool)
        ovantra.fill(ours, cx, cy, a, b, angle, True, rule="centres")
        theirs = np.zeros(SHAPE, bool)
        rr, cc = draw.ellipse(cy, cx, b, a, shape=SHAPE, rotation=angle)
        theirs[rr, cc] = True
        differ = ours != theirs
        near = np.abs(centre_q(SHAPE, cx, cy, a, b, angle) - 1) < NEAR
        assert not (differ & ~near).any(), (cx, cy, a, b, angle)
        differing += int(differ.sum())
        compared += int((ours | theirs).sum())
    # The exceptions are pixel centres on the curve (and a few within 1e-9 of it), which only
    # the closed ellipse holds: a small share, reported here for the record.
    print(f"\nskimage.draw.ellipse: {differing} of {compared} pixels differ, all at near-ties")
    assert differing < compared // 100
