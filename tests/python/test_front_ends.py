"""Every front end gives the same numbers for the same case, from the one
case layer: for a table of cases, the command line's JSON document, the
server's answer to /api/calculate (byte for byte the same document) and the
Python result (every table equal to the document's)."""

import json
import re
import subprocess
import urllib.parse
import urllib.request

import pytest

import fission_yields as fy
from test_command_line_numbers import assert_tables_equal

# The command line's words, the server's query and the module's keywords of one case.
CASES = [
    (["--target", "U-235", "--neutron", "0.0253eV"], dict(target="U-235", neutron="0.0253eV")),
    (["--target", "U-235", "--neutron", "14MeV"], dict(target="U-235", neutron="14MeV")),
    (["--compound", "Cf-252", "--spontaneous"], dict(compound="Cf-252", spontaneous=True)),
    (["--target", "Th-232", "--proton", "12MeV", "--spin", "2.5"], dict(target="Th-232", proton="12MeV", spin=2.5)),
    # Chances with protons competing, and a photon.
    (["--target", "U-238", "--proton", "45MeV"], dict(target="U-238", proton="45MeV")),
    (["--target", "U-238", "--photon", "13MeV"], dict(target="U-238", photon="13MeV")),
]


def query_of(keywords):
    words = {key.replace("_", "-"): ("" if value is True else str(value)) for key, value in keywords.items()}
    return urllib.parse.urlencode(words)


@pytest.fixture(scope="module")
def server(explore, tmp_path_factory):
    """The server on a free loopback port, its address; stopped at the end."""
    page = tmp_path_factory.mktemp("page")
    process = subprocess.Popen([explore, "serve", "--host", "127.0.0.1", "--port", "0", "--web-dir", str(page)],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = process.stdout.readline()
    found = re.search(r"serving (http://127\.0\.0\.1:\d+/)", line)
    if not found:
        process.kill()
        pytest.fail(f"the server did not start: {line!r} {process.stderr.read()!r}")
    yield found.group(1)
    process.terminate()
    process.wait(timeout=10)


@pytest.mark.parametrize("words, keywords", CASES, ids=[" ".join(w) for w, _ in CASES])
def test_command_line_server_and_module_agree(explore, server, words, keywords):
    document = subprocess.run([explore, *words, "--format", "json"], check=True, capture_output=True).stdout
    with urllib.request.urlopen(server + "api/calculate?" + query_of(keywords), timeout=60) as answer:
        assert answer.read() == document
    assert_tables_equal(fy.calculate(**keywords), json.loads(document)["cases"][0])
