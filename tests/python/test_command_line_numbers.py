"""The module's numbers are the command line's: for a table of cases, every
table of fission-yields-explore --format json (the neutrons' included),
and the arrays behind them, equal (as the 32-bit values the JSON writes
exactly)."""

import json
import subprocess

import numpy as np
import pytest

import fission_yields as fy

# A case-file line for the command line and the same case in keywords.
CASES = [
    ("U-235, neutron, 0.0253eV, 0", dict(target="U-235", neutron="0.0253eV")),
    ("Pu239, neutron, 500keV, 3", dict(target="Pu239", neutron="500keV", spin=3)),
    ("U-236, excitation, 6.5, 2", dict(compound="U-236", excitation=6.5, spin=2)),
    ("Pu-240, above-barrier, 1.0MeV, 0", dict(compound="Pu-240", above_barrier="1.0MeV")),
    ("Cf-252, spontaneous, , ", dict(compound="Cf-252", spontaneous=True)),
    ("Th-232, proton, 12MeV, ", dict(target="Th-232", proton="12MeV")),
    ("U-238, alpha, 30MeV, 0", dict(target="U-238", alpha="30MeV")),
    ("U-235, neutron, 14MeV, 0", dict(target="U-235", neutron="14MeV")),  # three chances
]
PRE_NEUTRON_TABLES = ["summary", "channels", "mass_yields", "element_yields", "nuclide_yields"]
NEUTRON_TABLES = ["prompt_neutrons", "post_neutron_mass_yields", "neutrons_by_mass", "neutron_multiplicity",
                  "post_neutron_nuclide_yields", "fragment_neutrons"]
ENERGY_TABLES = ["fission_energy", "energy_by_mass", "prompt_spectra"]
TERNARY_TABLES = ["ternary_particles"]


def run_explorer(explore, tmp_path, cases_text, *options):
    cases = tmp_path / "cases.csv"
    cases.write_text("system, projectile, energy, spin\n" + cases_text)
    out = tmp_path / "out.json"
    subprocess.run([explore, "--cases", str(cases), "--format", "json", "-j", "4", "-o", str(out), *options],
                   check=True, capture_output=True)
    return json.loads(out.read_text())


@pytest.fixture(scope="module")
def command_line(explore, tmp_path_factory):
    return run_explorer(explore, tmp_path_factory.mktemp("explore"), "".join(line + "\n" for line, _ in CASES))


def f32(values):
    return np.asarray(values, dtype=np.float64).astype(np.float32)


def assert_tables_equal(result, document_case):
    frames = result.to_pandas()
    assert list(frames) == list(document_case["tables"])
    for name, table in document_case["tables"].items():
        frame = frames[name]
        expected_columns = [fy._tables.column_name(c["quantity"], c["channel"], c["unit"]) for c in table["columns"]]
        assert list(frame.columns) == expected_columns, name
        rows = np.array(table["rows"], dtype=np.float64).reshape(len(table["rows"]), -1)
        keys = len(table["keys"])
        if keys:
            assert list(frame.index.names) == table["keys"], name
            index = np.array(frame.index.to_list()).reshape(len(frame), -1)
            np.testing.assert_array_equal(index, rows[:, :keys], err_msg=name)
        np.testing.assert_array_equal(f32(frame.to_numpy()), f32(rows[:, keys:]), err_msg=name)


def assert_arrays_equal(result, document_case):
    tables = document_case["tables"]
    summary = dict(zip((c["quantity"] for c in tables["summary"]["columns"]), tables["summary"]["rows"][0]))
    for quantity in ("excitation_energy", "fission_barrier", "energy_above_barrier"):
        assert f32(getattr(result, quantity)) == f32(summary[quantity]), quantity

    channels = np.array(tables["channels"]["rows"])
    for column, name in enumerate(("barrier", "energy_above_barrier", "yield", "position", "mass_width"), start=1):
        np.testing.assert_array_equal(f32(result.channels[name]), f32(channels[:, column]), err_msg=name)

    for table, yields in (("mass_yields", result.mass_yields), ("element_yields", result.element_yields)):
        rows = np.array(tables[table]["rows"])
        index = rows[:, 0].astype(int)
        np.testing.assert_array_equal(f32(yields.Y[index]), f32(rows[:, 1]), err_msg=table)
        np.testing.assert_array_equal(f32(yields.by_channel[:, index]), f32(rows[:, 2:9].T), err_msg=table)
        outside = np.ones(len(yields.Y), bool)
        outside[index[0]:index[-1] + 1] = False
        assert not yields.Y[outside].any(), f"{table}: yields beyond the command line's rows"

    rows = np.array(tables["nuclide_yields"]["rows"])
    nuclides = result.nuclide_yields
    i = rows[:, 1].astype(int) - nuclides.N[0]
    j = rows[:, 0].astype(int) - nuclides.Z[0]
    np.testing.assert_array_equal(rows[:, 2], rows[:, 0] + rows[:, 1])
    np.testing.assert_array_equal(f32(nuclides.Y[i, j]), f32(rows[:, 3]))
    np.testing.assert_array_equal(f32(nuclides.by_channel[:, i, j]), f32(rows[:, 4:11].T))
    np.testing.assert_array_equal(f32(result.fragment_excitation[i, j]), f32(rows[:, 11]))
    np.testing.assert_array_equal(f32(result.fragment_rms_spin[i, j]), f32(rows[:, 12]))
    assert np.count_nonzero(nuclides.Y > 0) == len(rows)


def rows_of(tables, name):
    return np.array(tables[name]["rows"], dtype=np.float64)


def assert_distributions_equal(post, tables, multiplicity, nu_by_mass):
    rows = rows_of(tables, multiplicity)
    np.testing.assert_array_equal(f32(post.multiplicity[rows[:, 0].astype(int)]), f32(rows[:, 1]))
    rows = rows_of(tables, nu_by_mass)
    A, nu = post.nu_by_mass
    np.testing.assert_array_equal(f32(nu[rows[:, 0].astype(int)]), f32(rows[:, 1]))


def assert_combined_arrays_equal(post, tables):
    masses = rows_of(tables, "combined_mass_yields")
    np.testing.assert_array_equal(f32(post.mass_yields.Y[masses[:, 0].astype(int)]), f32(masses[:, 2]))
    elements = rows_of(tables, "combined_element_yields")
    np.testing.assert_array_equal(f32(post.element_yields.Y[elements[:, 0].astype(int)]), f32(elements[:, 1]))
    neutrons = rows_of(tables, "combined_neutrons")[0]
    assert f32([post.pre_fission_neutrons, post.prompt_neutrons, post.nu_bar]).tolist() == f32(neutrons[:3]).tolist()
    chances = rows_of(tables, "fission_chances")
    assert [c.neutrons_before for c in post.chances] == chances[:, 0].astype(int).tolist()
    np.testing.assert_array_equal(f32([c.probability for c in post.chances]), f32(chances[:, 1]))
    assert_distributions_equal(post, tables, "combined_neutron_multiplicity", "combined_neutrons_by_mass")


def assert_single_chance_arrays_equal(post, tables):
    masses = rows_of(tables, "post_neutron_mass_yields")
    A = masses[:, 0].astype(int)
    np.testing.assert_array_equal(f32(post.mass_yields.Y[A]), f32(masses[:, 1]))
    np.testing.assert_array_equal(f32(post.mass_yields.by_channel[:, A]), f32(masses[:, 2:9].T))
    assert f32(post.nu_bar) == f32(rows_of(tables, "prompt_neutrons")[0, 0])
    assert f32(post.mean_neutron_energy) == f32(rows_of(tables, "prompt_neutrons")[0, 1])
    nuclides = rows_of(tables, "post_neutron_nuclide_yields")
    grid = post.nuclide_yields
    i, j = nuclides[:, 1].astype(int) - grid.N[0], nuclides[:, 0].astype(int) - grid.Z[0]
    np.testing.assert_array_equal(f32(grid.Y[i, j]), f32(nuclides[:, 3]))
    assert np.count_nonzero(grid.Y > 0) == len(nuclides)
    assert_distributions_equal(post, tables, "neutron_multiplicity", "neutrons_by_mass")


def assert_post_neutron_arrays_equal(post, tables):
    """PostNeutron against the tables of the chances combined, where there are chances, and of the
    single calculation."""
    assert post.multi_chance == ("combined_mass_yields" in tables)
    if post.multi_chance:
        assert_combined_arrays_equal(post, tables)
    assert_single_chance_arrays_equal(post.first_chance, tables)


@pytest.mark.parametrize("number", range(len(CASES)), ids=[line.split(",")[0] + " " + line.split(",")[1].strip()
                                                             for line, _ in CASES])
def test_case_equals_the_command_line(command_line, number):
    document_case = command_line["cases"][number]
    result = fy.calculate(**CASES[number][1])
    assert result.description == document_case["description"]
    assert result.compound == document_case["compound"]
    assert result.system == document_case["system"]
    assert_tables_equal(result, document_case)
    assert_arrays_equal(result, document_case)
    assert_post_neutron_arrays_equal(result.post_neutron, document_case["tables"])


@pytest.mark.parametrize("option, keywords, tables", [
    ("--no-neutrons", dict(prompt_neutrons=False), PRE_NEUTRON_TABLES),
    ("--first-chance-only", dict(multi_chance=False),
     PRE_NEUTRON_TABLES + NEUTRON_TABLES + ENERGY_TABLES + TERNARY_TABLES),
])
def test_neutron_options_equal_the_command_lines(explore, tmp_path, option, keywords, tables):
    line, case = CASES[-1]
    document_case = run_explorer(explore, tmp_path, line + "\n", option)["cases"][0]
    assert list(document_case["tables"]) == tables
    result = fy.calculate(**case, **keywords)
    assert_tables_equal(result, document_case)
    assert (result.post_neutron is None) == (option == "--no-neutrons")
    if result.post_neutron is not None:
        assert_post_neutron_arrays_equal(result.post_neutron, document_case["tables"])


@pytest.mark.parametrize("value", [-2.5, "-2.5"], ids=["number", "text"])
def test_parameters_equal_the_command_lines(explore, tmp_path, value):
    document = run_explorer(explore, tmp_path, CASES[0][0] + "\n", "--parameter", "P_Shell_Depth_1=-2.5")
    changed = document["parameters_changed"][0]
    result = fy.calculate(**CASES[0][1], parameters={"P_Shell_Depth_1": value})
    assert list(result.parameters) == ["P_Shell_Depth_1"]
    assert f32(result.parameters["P_Shell_Depth_1"]).tolist() == f32([changed["value"], changed["built_in"]]).tolist()
    assert_tables_equal(result, document["cases"][0])
    assert_arrays_equal(result, document["cases"][0])
    built_in = fy.calculate(**CASES[0][1], prompt_neutrons=False)
    assert not np.array_equal(built_in.mass_yields.Y, result.mass_yields.Y)
    assert f32(fy.model_parameters()["P_Shell_Depth_1"]) == f32(changed["built_in"])


def test_tables_carry_units_in_their_column_names():
    frames = fy.calculate("U-235", neutron="0.0253eV").to_pandas()
    assert "pre_neutron_yield_A [per fission]" in frames["mass_yields"].columns
    assert "pre_neutron_yield_A ch2 [per fission]" in frames["mass_yields"].columns
    assert "channel_barrier [MeV]" in frames["channels"].columns
    assert "post_neutron_yield_A [per fission]" in frames["post_neutron_mass_yields"].columns
    assert "prompt_nu_A [neutrons per fragment]" in frames["neutrons_by_mass"].columns
    assert frames["nuclide_yields"].index.names == ["Z", "N", "A"]
    assert "post-neutron" in frames["post_neutron_mass_yields"].attrs["title"].lower()
    for frame in frames.values():
        assert np.isfinite(frame.to_numpy(dtype=float)).all()


def test_the_long_form_is_the_command_lines_csv(explore, tmp_path):
    import pandas as pd
    result = fy.calculate("U-235", neutron="0.0253eV", isomers=True)
    long = result.to_pandas(long=True)
    assert list(long.columns) == ["table", "quantity", "channel", "Z", "N", "A", "FPS", "nu", "value", "unit"]
    out = tmp_path / "u235.csv"
    subprocess.run([explore, "--target", "U-235", "--neutron", "0.0253eV", "--isomers", "--format", "csv",
                    "-o", str(out)], check=True)
    csv = pd.read_csv(out, comment="#", dtype={"unit": str}, keep_default_na=False, na_values={
        key: [""] for key in ("channel", "Z", "N", "A", "FPS", "nu")})
    assert len(csv) == len(long)
    assert (csv["quantity"].to_numpy() == long["quantity"].to_numpy()).all()
    for key in ("channel", "Z", "N", "A", "FPS", "nu"):
        assert csv[key].astype("Int64").equals(long[key]), key
    assert (f32(csv["value"].to_numpy()) == f32(long["value"].to_numpy())).all()
    assert (csv["unit"].to_numpy() == long["unit"].to_numpy()).all()
    states = result.to_pandas("cumulative_yields", long=True)
    assert set(states["table"]) == {"cumulative_yields"} and states["FPS"].notna().all()
