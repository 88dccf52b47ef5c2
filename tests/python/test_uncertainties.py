"""Sampled parameters and fits from Python: the same numbers as the command
line, reproducible by the seed whatever the threads, the covariances as
numpy arrays and pandas tables, parameter files, and the fit."""

import csv
import json
import subprocess

import numpy as np
import pytest

import fission_yields as fy

U235 = dict(target="U-235", neutron="0.0253eV", multi_chance=False)


@pytest.fixture(scope="module")
def sampled():
    return fy.calculate(**U235, samples=12, seed=5, jobs=4)


def test_the_seed_fixes_the_samples_whatever_the_threads(sampled):
    again = fy.calculate(**U235, samples=12, seed=5, jobs=1)
    other = fy.calculate(**U235, samples=12, seed=6, jobs=4)
    u, v = sampled.uncertainties, again.uncertainties
    assert np.array_equal(u.mass["sigma"], v.mass["sigma"])
    assert np.array_equal(u.covariance("independent")[1], v.covariance("independent")[1])
    assert not np.array_equal(u.mass["sigma"], other.uncertainties.mass["sigma"])
    # The Result is the central calculation: the call's parameters.
    A, Y, _ = sampled.post_neutron.mass_yields
    central = dict(zip(u.mass["A"], u.mass["central"]))
    assert all(central.get(a, 0) == pytest.approx(y, abs=1e-15) for a, y in zip(A, Y) if y > 0)


def test_covariances_are_symmetric_positive_semi_definite_and_keep_the_sum_rule(sampled):
    u = sampled.uncertainties
    for group in ("mass", "charge", "independent"):
        keys, c = u.covariance(group)
        assert np.array_equal(c, c.T)
        assert np.linalg.eigvalsh(c).min() >= -1e-12 * np.abs(c).max()
    _, c = u.covariance("mass")
    assert np.abs(c.sum(axis=1)).max() < 1e-6 * np.sqrt(np.diag(c)).max()
    _, r = u.covariance("mass", "correlation")
    assert np.allclose(np.diag(r)[np.diag(c) > 0], 1.0)
    with pytest.raises(fy.InputError, match="the cumulative ones need isomers=True"):
        u.covariance("cumulative")
    with pytest.raises(fy.InputError, match="kind is"):
        u.covariance("mass", "percent")


def test_pandas_tables_are_labelled_by_product(sampled):
    tables = sampled.uncertainties.to_pandas()
    assert tables["mass"].loc["A=95", "sigma"] > 0
    assert "Sr" in tables["charge"].index
    assert "Xe-135" in tables["independent"].index
    assert tables["covariance_mass"].attrs["kind"].startswith("absolute")
    assert set(tables["sensitivities"].columns) >= {"quantity", "parameter", "log_derivative", "per_sigma"}
    assert tables["scalars"].loc["nu_bar", "sigma"] > 0


def test_the_command_line_gives_the_same_sigmas(explore, sampled, tmp_path):
    out = tmp_path / "u.csv"
    subprocess.run([explore, "--target", "U-235", "--neutron", "0.0253eV", "--first-chance-only", "--samples", "12",
                    "--seed", "5", "--format", "csv", "-o", str(out), "-j", "3"], check=True)
    sigma = {int(r["A"]): float(r["value"]) for r in csv.DictReader(l for l in open(out) if not l.startswith("#"))
             if r["quantity"] == "yield_A_sigma"}
    u = sampled.uncertainties
    for a, s in zip(u.mass["A"], u.mass["sigma"]):
        if a in sigma:
            assert sigma[a] == pytest.approx(s, rel=1e-6)


def test_parameter_files_and_their_refusals(tmp_path):
    good = tmp_path / "p.json"
    good.write_text(json.dumps({"parameters": [{"name": "P_Curv_1", "value": 0.5},
                                               {"name": "neutrons.tip_distance", "value": 4.5}]}))
    r = fy.calculate("U-235", neutron="0.0253eV", parameters_file=good)
    built_in = {p["name"]: p["value"] for p in json.load(open(fy.prior_path()))["parameters"]}
    assert r.parameters == {"P_Curv_1": (0.5, pytest.approx(0.3814453, rel=1e-6)),
                            "neutrons.tip_distance": (4.5, pytest.approx(built_in["neutrons.tip_distance"], rel=1e-6))}
    assert fy.read_parameter_file(good)["names"] == ["P_Curv_1", "neutrons.tip_distance"]
    bad = tmp_path / "bad.json"
    bad.write_text(json.dumps({"parameters": [{"name": "P_Nope", "value": 1}]}))
    with pytest.raises(fy.InputError, match='unknown model parameter "P_Nope"'):
        fy.calculate("U-235", neutron="0.0253eV", parameters_file=bad)
    with pytest.raises(fy.InputError, match="parameters= or parameters_file="):
        fy.calculate("U-235", neutron="0.0253eV", parameters_file=good, parameters={"P_Curv_1": 0.4})
    for samples in (0, 1, 100001):
        with pytest.raises(fy.InputError, match="samples"):
            fy.calculate(**U235, samples=samples)


def test_fit_writes_a_file_that_samples_draw_from(evaluated_u235, tmp_path):
    output = tmp_path / "fitted.json"
    f = fy.fit(str(evaluated_u235), ["P_Width_Ratio_2"], use=["mass_yield", "charge_yield"], output=output,
               multi_chance=False, jobs=4)
    before, after = f.chi2_per_dof()
    assert after <= before
    assert f.parameters["names"] == ["P_Width_Ratio_2"]
    assert f.parameters["sigma"][0] > 0
    assert len(f.before) == 3 and f.after[0]["mass_log_ratio"] is not None
    r = fy.calculate(**U235, parameters_file=output, samples=4, seed=1, jobs=4)
    assert r.uncertainties.parameters["names"] == ["P_Width_Ratio_2"]
    with pytest.raises(fy.InputError, match="unknown model parameter"):
        fy.fit(str(evaluated_u235), ["P_Nope"])
