"""ENDF-6 files through the project's reader and writer: the file written
is the command line's for the same cases and reads back with the results'
yields; the comparison with the evaluated U-235 file gives its figures."""

import subprocess

import pytest

import fission_yields as fy


@pytest.fixture(scope="module")
def results():
    return fy.calculate_many([dict(target="U-235", neutron="500keV"), dict(target="U-235", neutron="0.0253eV")],
                             jobs=2)


def test_file_is_the_command_lines(results, explore, tmp_path):
    path = tmp_path / "u235.endf"
    fy.write_endf(results, path)
    command_line = tmp_path / "explored.endf"
    subprocess.run([explore, "--target", "U-235", "--neutron", "0.0253eV,500keV", "--format", "endf6", "--no-isomers",
                    "-o", str(command_line)], check=True, capture_output=True)
    assert path.read_bytes() == command_line.read_bytes()


def test_round_trip(results, tmp_path):
    path = tmp_path / "u235.endf"
    fy.write_endf(results, path)
    material = fy.read_endf(path)
    assert (material.ZA, material.NSUB) == (92235, 11)
    assert material.AWR == pytest.approx(233.025, abs=1e-3)
    assert material.energies == pytest.approx([0.0253, 5e5])  # ascending, in eV
    for energy, result in zip(material.energies, reversed(results)):
        written = material.as_chain_yields(energy)
        expected = result.as_chain_yields(min_yield=1e-12)  # the file leaves out smaller yields
        assert written.keys() == expected.keys()
        for name, y in expected.items():
            assert written[name] == pytest.approx(y, rel=5e-6), name  # ENDF's 6 or 7 digits


def test_spontaneous_fission_file(tmp_path):
    path = tmp_path / "cf252.endf"
    fy.write_endf(fy.calculate(compound="Cf-252", spontaneous=True), path)
    material = fy.read_endf(path)
    assert (material.ZA, material.NSUB, material.energies, material.spontaneous) == (98252, 5, [0.0], True)
    assert sum(material.independent()["Y"]) == pytest.approx(2.0, rel=1e-5)
    assert material.to_pandas().columns.tolist() == ["yield [per fission]", "uncertainty [per fission]"]


@pytest.mark.parametrize("keywords, sublibrary", [
    (dict(target="U-238", proton="30MeV"), 10011),
    (dict(target="U-238", photon="12MeV"), 1),
])
def test_proton_and_photon_files_read_back_with_their_light_particles(tmp_path, keywords, sublibrary):
    result = fy.calculate(**keywords)
    path = tmp_path / "induced.endf"
    fy.write_endf(result, path)
    material = fy.read_endf(path)
    assert (material.ZA, material.NSUB) == (92238, sublibrary)
    assert sum(material.independent()["Y"]) == pytest.approx(2.0, rel=1e-5)  # the binary products alone
    light = material.ternary()
    written = {int(za): y for za, y in zip(light["ZAFP"], light["Y"])}
    za_of = {"H1": 1001, "H2": 1002, "H3": 1003, "He4": 2004, "He6": 2006, "He8": 2008}
    expected = {za_of[name]: y for name, (y, _) in result.ternary_particles.items()}
    assert written.keys() == expected.keys() == set(za_of.values())
    for za, y in expected.items():
        assert written[za] == pytest.approx(y, rel=1e-6), za


@pytest.mark.parametrize("results_of, message", [
    (lambda: [fy.calculate("U-235", neutron="1MeV", prompt_neutrons=False)], "U-235 .* calculated without prompt neutrons"),
    (lambda: [fy.calculate("U-235", neutron="1MeV"), fy.calculate("Pu-239", neutron="1MeV")], "two materials"),
    (lambda: [fy.calculate("U-235", neutron="1MeV"), fy.calculate("U-235", neutron="1MeV")], "energy 1000000 eV"),
    (lambda: [fy.calculate("Th-232", alpha="30MeV")], "^Th-232 \\+ alpha 30 MeV: .*no sub-library"),
    (lambda: [fy.calculate("U-235", neutron="1MeV"), fy.calculate("U-235", neutron="2MeV", parameters={"P_Curv_1": 0.5})],
     "different model parameters"),
    (lambda: [], "no results to write"),
])
def test_writing_refuses_and_leaves_no_file(tmp_path, results_of, message):
    path = tmp_path / "refused.endf"
    with pytest.raises(fy.InputError, match=message):
        fy.write_endf(results_of(), path)
    assert list(tmp_path.iterdir()) == []


def test_unwritable_path_is_an_output_error(results, tmp_path):
    with pytest.raises(fy.OutputError):
        fy.write_endf(results, tmp_path / "no such folder" / "u235.endf")


def test_reader_refuses_a_broken_file(tmp_path):
    path = tmp_path / "broken.endf"
    path.write_text("not an ENDF file\n" + "x" * 90 + "\n")
    with pytest.raises(fy.InputError, match=r"broken\.endf:"):
        fy.read_endf(path)
    with pytest.raises(FileNotFoundError, match="no such file"):
        fy.read_endf(tmp_path / "missing.endf")


def test_comparison_with_the_evaluated_file(results, evaluated_u235):
    thermal = results[1]
    figures = fy.compare(thermal, evaluated_u235)
    assert figures.energy_eV == pytest.approx(0.0253) and figures.post_neutron
    assert figures.elements_compared > 15 and figures.masses_compared > 40
    assert 0 < figures.element_figure < 1 and 0 < figures.mass_figure < 1
    # The file's mass balance gives its mean prompt-neutron number; the model's post-neutron one is near it.
    assert figures.file_neutrons_from_masses == pytest.approx(2.395, abs=0.01)
    assert figures.model_neutrons_from_masses == pytest.approx(thermal.post_neutron.nu_bar, abs=0.01)
    before = fy.compare(fy.calculate("U-235", neutron="0.0253eV", prompt_neutrons=False),
                        fy.read_endf(evaluated_u235))
    assert not before.post_neutron and before.mass_figure > figures.mass_figure


@pytest.mark.parametrize("result_of, energy, message", [
    (lambda: fy.calculate("Pu-239", neutron="0.0253eV"), None, "the file.s fissioning nucleus is U-236, the result.s Pu-240"),
    (lambda: fy.calculate("U-235", neutron="2MeV"), None, "the file has independent yields at 0.0253, 500000"),
    (lambda: fy.calculate(compound="U-236", excitation=6.5), None, "give energy_eV="),
])
def test_comparison_refuses(evaluated_u235, result_of, energy, message):
    with pytest.raises(fy.InputError, match=message):
        fy.compare(result_of(), evaluated_u235, energy_eV=energy)
