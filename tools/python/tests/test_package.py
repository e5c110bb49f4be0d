"""The installed package: its version is the library's and the project's, and its metadata."""

from __future__ import annotations

import re
from importlib import metadata
from pathlib import Path

import ovantra
import ovantra._ovantra


def project_version() -> str:
    text = (Path(__file__).resolve().parents[3] / "CMakeLists.txt").read_text()
    match = re.search(r"project\(\s*Ovantra\s+VERSION\s+([0-9.]+)", text)
    assert match is not None
    return match.group(1)


def test_version_is_the_compiled_library_and_the_project_one() -> None:
    assert ovantra.__version__ is ovantra._ovantra.__version__
    assert ovantra.__version__ == project_version()
    assert metadata.version("ovantra") == ovantra.__version__


def test_metadata_names_the_license() -> None:
    meta = metadata.metadata("ovantra")
    assert meta["License"] == "MIT"
    assert "License :: OSI Approved :: MIT License" in (meta.get_all("Classifier") or [])
    assert meta["Description-Content-Type"] == "text/markdown"


def test_public_names() -> None:
    assert "bounds" in ovantra.__all__
    for name in ovantra.__all__:
        assert getattr(ovantra, name).__module__ in ("ovantra", "ovantra._ovantra")
