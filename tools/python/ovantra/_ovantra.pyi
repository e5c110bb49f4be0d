"""Type stubs of the extension module; the package ovantra re-exports its public names."""

import numpy as np
import numpy.typing as npt

_Image = npt.NDArray[np.uint8]
_Column = npt.NDArray[np.float64]

__version__: str

class Error(ValueError):
    """An argument or a list row that cannot be drawn; a ValueError."""

def fill(
    image: _Image, cx: float, cy: float, a: float, b: float, angle: float, colour: int
) -> None: ...
def outline(
    image: _Image, cx: float, cy: float, a: float, b: float, angle: float, colour: int
) -> None: ...
def outline_xor(
    image: _Image, cx: float, cy: float, a: float, b: float, angle: float, colour: int
) -> None: ...
def fill_outlined(
    image: _Image,
    cx: float,
    cy: float,
    a: float,
    b: float,
    angle: float,
    fill: int,
    outline: int,
) -> None: ...
def fill_spans(cx: float, cy: float, a: float, b: float, angle: float) -> npt.NDArray[np.int32]: ...
def bounds(
    cx: float, cy: float, a: float, b: float, angle: float
) -> tuple[int, int, int, int]: ...
def _draw_columns(
    image: _Image,
    cx: _Column,
    cy: _Column,
    a: _Column,
    b: _Column,
    angle: _Column,
    fill: _Column | None,
    outline: _Column | None,
    xor: _Column | None,
) -> None: ...
def _check_columns(
    cx: _Column,
    cy: _Column,
    a: _Column,
    b: _Column,
    angle: _Column,
    fill: _Column | None,
    outline: _Column | None,
    xor: _Column | None,
) -> npt.NDArray[np.int64]: ...
