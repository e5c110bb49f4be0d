"""Exact rotated ellipses drawn in place on numpy images of any integer, bool or float dtype.

Images are writable numpy arrays indexed ``[y, x]`` (or ``[y, x, channel]``) with row 0 at the
top; any view of one, strided or reversed (``img[::2, ::-1]``, ``rgb[:, :, 1]``), is drawn in
place. Under the default rule, the trace, centres are pixels: a float centre is rounded to the
nearest pixel, ties to even; ``rule="centres"`` fills exactly the pixels whose centres lie in the
ellipse, its centre unrounded, and ``width=`` makes outlines rings.
Semi-axes ``a`` and ``b`` are in pixels, in either order, and ``angle`` is in radians,
counter-clockwise as the image is seen. Ellipses are clipped to the image, colours are checked
against the image's dtype, and every call checks all of its arguments before it draws anything.
Drawing releases the GIL, so threads drawing into separate arrays run in parallel.

``ovantra.bounds`` gives the box that holds every pixel an ellipse may write, and
``ovantra.dask.draw_array`` renders a list of ellipses as a lazy Dask array, tile by tile.
``ovantra.__version__`` is the version of the library compiled into the module.
"""

from __future__ import annotations

from ._drawing import bounds, fill, fill_outlined, fill_spans, outline, outline_xor
from ._list import draw_list
from ._ovantra import Error
from ._ovantra import __version__ as __version__

__all__ = [
    "Error",
    "bounds",
    "draw_list",
    "fill",
    "fill_outlined",
    "fill_spans",
    "outline",
    "outline_xor",
]

for _name in __all__:
    globals()[_name].__module__ = __name__
del _name
