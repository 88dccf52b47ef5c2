"""Fixtures of the module's tests: the command line and the evaluated file,
as CTest hands them over (tests/python/CMakeLists.txt)."""

import os
import pathlib

import pytest


@pytest.fixture(scope="session")
def explore():
    """The path of the build's fission-yields-explore."""
    path = os.environ.get("FISSION_EXPLORE", "")
    if not path or not os.access(path, os.X_OK):
        pytest.skip("FISSION_EXPLORE does not name the built fission-yields-explore")
    return path


@pytest.fixture(scope="session")
def evaluated_u235():
    """The shared ENDF/B-VIII.1 yield file of n + U-235."""
    path = pathlib.Path(os.environ.get("FISSION_EVALUATED_U235", ""))
    if not path.is_file():
        pytest.skip("the evaluated U-235 yield file is not at hand")
    return path
