"""Type stubs of the extension module; the package ovantra wraps its drawing functions."""

from typing import Any

import numpy as np
import numpy.typing as npt

_Image = npt.NDArray[Any]
_Column = npt.NDArray[np.float64]
_Colours = dict[str, tuple[npt.NDArray[Any], npt.NDArray[np.bool_] | None]]

__version__: str

class Error(ValueError):
    """An argument or a list row that cannot be drawn; a ValueError."""

def _fill(
    image: _Image,
    cx: Any,
    cy: Any,
    a: Any,
    b: Any,
    angle: Any,
    colour: Any,
    unused: None,
    op: Any,
    rule: Any,
    width: Any,
) -> None: ...
def _outline(
    image: _Image,
    cx: Any,
    cy: Any,
    a: Any,
    b: Any,
    angle: Any,
    colour: Any,
    unused: None,
    op: Any,
    rule: Any,
    width: Any,
) -> None: ...
def _outline_xor(
    image: _Image,
    cx: Any,
    cy: Any,
    a: Any,
    b: Any,
    angle: Any,
    colour: Any,
    unused: None,
    op: Any,
    rule: Any,
    width: Any,
) -> None: ...
def _fill_outlined(
    image: _Image,
    cx: Any,
    cy: Any,
    a: Any,
    b: Any,
    angle: Any,
    fill: Any,
    outline: Any,
    op: Any,
    rule: Any,
    width: Any,
) -> None: ...
def _fill_spans(cx: Any, cy: Any, a: Any, b: Any, angle: Any, rule: Any) -> npt.NDArray[np.int32]: ...
def _bounds(cx: Any, cy: Any, a: Any, b: Any, angle: Any, rule: Any) -> tuple[int, int, int, int]: ...
def _draw_columns(
    image: _Image,
    cx: _Column,
    cy: _Column,
    a: _Column,
    b: _Column,
    angle: _Column,
    colours: _Colours,
    rule: Any,
    width: _Column | None,
    threads: int = 1,
    origin_x: int = 0,
    origin_y: int = 0,
) -> None: ...
def _check_colour(image: _Image, colour: Any, where: str) -> None: ...
def _check_columns(
    cx: _Column,
    cy: _Column,
    a: _Column,
    b: _Column,
    angle: _Column,
    rule: Any,
    width: _Column | None,
) -> npt.NDArray[np.int64]: ...
