#!/usr/bin/env python3
"""Writes data/parameter_prior.json: the 1 sigma of each model parameter that
--samples draws, and the reason for it.

The calibration fixed each parameter through a figure of the model against
evaluated yields: the mean |ln(model/evaluation)| of Y(A) over the masses
above 0.1 % (about 0.10 to 0.14 after the calibration), of Y(Z) over the
elements above 0.5 % (about 0.14), or nu-bar (about 1 %).  What is left of
each figure is the model's defect, which the calibration spread over the k
parameters that shape it: a parameter is known to the change that moves the
figure's quantity by an equal share of that residual, R / sqrt(k).  Here the
model's own sensitivities give that change: sigma_p = R / (sqrt(k) g_p), with
g_p the rms over the masses (elements) and the probe systems of
d ln Y / d p, from the explorer's finite differences.  The probe systems are
the ones of the calibration's figures, several nuclei at several energies, so
that no one nucleus sets a sigma.  A parameter none of the probe systems
feels (channel 4 of light actinides) takes the relative sigma of its
counterparts in the other channels; a few parameters take a sigma from
their physics (stated in the reason).  No sigma exceeds a quarter of the
value, nor a sixth of the allowed range.

The energy-balance parameters were fixed together by four calibration
figures (CALIBRATION: nu-bar, TKE and the neutrons' laboratory energy of
U-235 + thermal n, nu-bar of Cf-252), each within what its physics allows
(CALIBRATED, covariance P): with F the figures, S_e their uncertainties,
J = dF/dp of the calibrated parameters and K = dF/dq of all the others
(central differences of the explorer), the calibration's least squares
give C = (J^T S_e^-1 J + P^-1)^-1 with the others held, and as the others
move the figures the calibrated parameters follow them,
p - p0 = A (q - q0) with A = -C J^T S_e^-1 K.  Hence
Cov(p) = C + A S_q A^T and Cov(p, q) = A S_q.

Usage: make_parameter_prior.py BUILD_DIR [OUTPUT]   (OUTPUT defaults to data/parameter_prior.json)
       make_parameter_prior.py --readme-table [PRIOR]  the README's table of the prior
       make_parameter_prior.py --check-readme README    fails unless the README has that table
"""
import collections
import csv
import json
import math
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent

PROBE_CASES = "U-235,neutron,0.0253eV,\nPu-239,neutron,0.0253eV,\nU-238,neutron,1.5MeV,\nCf-252,spontaneous,,\nU-235,neutron,14MeV,\n"
PROBE_TEXT = "U-235 and Pu-239 + thermal n, U-238 + 1.5 MeV n, Cf-252 (sf), U-235 + 14 MeV n"

# The figures and their residuals R.
FIGURES = {
    "mass": (0.12, "the Y(A) figure (mean |ln| over masses above 0.1 %, about 0.12)"),
    "charge": (0.14, "the Y(Z) figure (mean |ln| over elements above 0.5 %, about 0.14)"),
}

# The calibration of the energy balance: (table, column) of the figure in a
# case's JSON, the case, its 1 sigma and where that comes from; and the
# parameters it fixed, as many as figures.
CALIBRATION = [
    (("combined_neutrons", "total_nu_bar"), "U-235,neutron,0.0253eV,", 0.024,
     "prompt nu-bar of U-235 + thermal n (2.419, ENDF/B-VIII.0) to 1 %, the model's defect"),
    (("combined_fission_energy", "combined_total_kinetic_energy"), "U-235,neutron,0.0253eV,", 1.5,
     "mean pre-neutron TKE of U-235 + thermal n (170.93 MeV, Madland 2006) to 1.5 MeV, the spread of the "
     "measurements"),
    (("combined_fission_energy", "combined_prompt_neutron_mean_energy_lab"), "U-235,neutron,0.0253eV,", 0.03,
     "mean laboratory energy of the prompt neutrons of U-235 + thermal n (2.00 MeV, Capote et al. 2016) to "
     "1.5 %"),
    (("prompt_neutrons", "prompt_nu_bar"), "Cf-252,spontaneous,,", 0.038,
     "prompt nu-bar of Cf-252 (3.759, the ENDF/B-VIII.1 decay file) to 1 %, the model's defect"),
]
# The parameters it fixed, each with what its physics allows before the
# calibration (1 sigma and why): a figure that hardly moves a parameter
# leaves it there.
CALIBRATED = {
    "neutrons.yrast_inertia_fraction": (0.1, "the yrast moment of inertia of deformed nuclei at low spin, about "
                                             "half the rigid body's (Bohr and Mottelson)"),
    "neutrons.tip_distance": (1.0, "the stubs of a ruptured neck, a few fm long"),
    "neutrons.least_deformation_energy": (1.5, "the deformation energy of a neck stub, a few MeV"),
    "neutrons.pre_scission_kinetic_fraction": (0.1, "the pre-scission kinetic energy, some 10 to 20 % of the "
                                                     "descent from saddle to scission"),
}

# Parameter: the figure that fixed it, or a counterpart whose relative sigma it takes.
SHAPED_BY = {
    "P_Z_Pos_1_Shift": "mass", "P_Z_Pos_2_Shift": "mass", "P_Z_Pos_3_Shift": "mass",
    "P_Shell_1_Z_Light": "mass", "P_Shell_3_Z_Light": "mass",
    "P_Shell_Depth_1": "mass", "P_Shell_Depth_2": "mass", "P_Shell_Depth_3": "mass",
    "P_Shell_2_Width": "mass", "P_Width_Ratio_2": "mass",
    "P_Curv_1": "mass", "P_Curv_2": "mass", "P_Curv_3": "mass",
    "P_T_Yield_0": "mass", "P_T_Yield_1": "mass", "P_T_Yield_2": "mass", "P_T_Yield_3": "mass",
    "P_T_Zero": "mass", "P_T_Descent": "mass", "P_Diss_Fraction": "mass",
    "P_Beta_Slope_1": "mass", "P_Beta_Slope_2": "mass",
    "chances.saddle_level_density_ratio": "mass",
    "P_Pol_Offset": "charge", "P_HOmega_Pol": "charge", "P_OE_E_Z": "charge", "P_OE_Sort_Max": "charge",
}
COUNTERPARTS = {
    "P_Z_Pos_4_Shift": ["P_Z_Pos_1_Shift", "P_Z_Pos_2_Shift", "P_Z_Pos_3_Shift"],
    "P_Shell_Depth_4": ["P_Shell_Depth_1", "P_Shell_Depth_2", "P_Shell_Depth_3"],
    "P_Curv_4": ["P_Curv_1", "P_Curv_2", "P_Curv_3"],
    "P_T_Yield_4": ["P_T_Yield_1", "P_T_Yield_2", "P_T_Yield_3"],
}
PHYSICS = {
    "neutrons.kinetic_energy_width": (0.005, "the width of the TKE of one mass split, 3 to 5 % of its mean in "
                                             "the measured distributions"),
    "neutrons.shell_deformation_range": (0.05, "the deformation over which shell corrections fade, beta 0.25 "
                                               "to 0.35 in shell-correction calculations (Myers and Swiatecki)"),
    "chances.neutron_width_energy": (1.0, "K0 = hbar^2/(2 m_n r0^2) with r0 = 1.44 fm known to about 5 %, "
                                          "K0 to 10 %"),
}


def built_in_values(explorer):
    listing = subprocess.run([explorer, "--list-parameters"], check=True, capture_output=True, text=True).stdout
    values = {}
    for line in listing.splitlines()[1:]:
        parts = line.split(" ", 6)
        values[parts[0]] = (float(parts[1]), "" if parts[2] == "-" else parts[2], float(parts[3]), float(parts[4]))
    return values


def sensitivities(explorer, values, folder):
    probe = {"parameters": [{"name": n, "value": values[n][0], "sigma": max(abs(values[n][0]) * 0.02, 0.01)}
                            for n in list(SHAPED_BY) + list(COUNTERPARTS) + list(PHYSICS)]}
    (folder / "probe.json").write_text(json.dumps(probe))
    (folder / "cases.csv").write_text(PROBE_CASES)
    subprocess.run([explorer, "--cases", str(folder / "cases.csv"), "--parameters", str(folder / "probe.json"),
                    "--samples", "2", "--sensitivities", str(folder / "sens.csv"), "--format", "csv",
                    "-o", str(folder / "yields.csv")], check=True)
    central = {}
    for row in csv.DictReader(line for line in open(folder / "yields.csv") if not line.startswith("#")):
        if row["quantity"] in ("yield_A_central", "yield_Z_central"):
            mass = row["quantity"] == "yield_A_central"
            key = ("mass", row["case"], int(row["A"])) if mass else ("charge", row["case"], int(row["Z"]))
            central[key] = float(row["value"])
    slopes = collections.defaultdict(list)
    for row in csv.DictReader(line for line in open(folder / "sens.csv") if not line.startswith("#")):
        value = values[row["parameter"]][0]
        slope = float(row["log_derivative"]) / value if value else 0.0
        if row["quantity"] == "mass_yield" and central.get(("mass", row["case"], int(row["A"])), 0) > 1e-3:
            slopes[("mass", row["parameter"])].append(slope)
        elif row["quantity"] == "charge_yield" and central.get(("charge", row["case"], int(row["Z"])), 0) > 5e-3:
            slopes[("charge", row["parameter"])].append(slope)
    return {key: math.sqrt(sum(s * s for s in list_) / len(list_)) for key, list_ in slopes.items()}


def calibration_figures(explorer, changed, folder):
    """The CALIBRATION figures with the parameters `changed` ({name: value})."""
    cases = sorted({case for _, case, _, _ in CALIBRATION})
    (folder / "calibration.csv").write_text("\n".join(cases) + "\n")
    (folder / "changed.json").write_text(json.dumps({"parameters": [{"name": n, "value": v}
                                                                     for n, v in changed.items()]}))
    tables = sorted({table for (table, _), _, _, _ in CALIBRATION})
    out = subprocess.run([explorer, "--cases", str(folder / "calibration.csv"), "--parameters",
                          str(folder / "changed.json"), "--tables", ",".join(tables), "--format", "json",
                          "-o", "-"], check=True, capture_output=True, text=True).stdout
    documents = json.loads(out)["cases"]
    figures = []
    for (table, column), case, _, _ in CALIBRATION:
        t = documents[cases.index(case)]["tables"][table]
        figures.append(t["rows"][0][[c["quantity"] for c in t["columns"]].index(column)])
    return figures


def figure_derivatives(explorer, values, names, folder):
    import numpy  # only where the prior is built: the README check needs none
    """dF/dp for each of `names` (columns), by central differences of 1 % (or a
    thousandth of the range at 0)."""
    columns = []
    for name in names:
        value, _, lowest, highest = values[name]
        step = abs(value) * 0.01 if value else (highest - lowest) * 1e-3
        up = calibration_figures(explorer, {name: value + step}, folder)
        down = calibration_figures(explorer, {name: value - step}, folder)
        columns.append([(u - d) / (2 * step) for u, d in zip(up, down)])
    return numpy.array(columns).T


def capped(name, sigma, values):
    value, _, lowest, highest = values[name]
    return min(sigma, 0.25 * abs(value) if value else sigma, (highest - lowest) / 6)


def fixed_by(name, reason):
    """The README's words for how a parameter's sigma was set."""
    capped_note = " (capped)" if "capped" in reason else ""
    if name in SHAPED_BY:
        return {"mass": "Y(A) figure", "charge": "Y(Z) figure"}[SHAPED_BY[name]] + capped_note
    if name in COUNTERPARTS:
        return "as its counterparts"
    if name in CALIBRATED:
        return "the energy-balance calibration, with the others it fixed; follows the others"
    return "physics: " + reason


def readme_table(prior):
    lines = ["| parameter | value | 1 sigma | fixed by |", "|---|---|---|---|"]
    for p in json.loads(prior.read_text())["parameters"]:
        sigma = f"{p['sigma']:.4g}" + (f" {p['unit']}" if p["unit"] else "")
        lines.append(f"| `{p['name']}` | {p['value']:.7g} | {sigma} | {fixed_by(p['name'], p['reason'])} |")
    return "\n".join(lines) + "\n"


def main():
    if sys.argv[1:2] == ["--check-readme"]:
        if readme_table(ROOT / "data" / "parameter_prior.json") not in pathlib.Path(sys.argv[2]).read_text():
            sys.exit(f"{sys.argv[2]}: its table of the prior is not data/parameter_prior.json's; "
                     "write it with tools/make_parameter_prior.py --readme-table")
        return
    if sys.argv[1:2] == ["--readme-table"]:
        prior = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "data" / "parameter_prior.json"
        sys.stdout.write(readme_table(prior))
        return
    import numpy  # only where the prior is built: the README check needs none
    build = pathlib.Path(sys.argv[1])
    output = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "data" / "parameter_prior.json"
    explorer = str(build / "fission-yields-explore")
    values = built_in_values(explorer)
    with tempfile.TemporaryDirectory() as scratch:
        g = sensitivities(explorer, values, pathlib.Path(scratch))
    k = collections.Counter(SHAPED_BY.values())
    sigma, reason = {}, {}
    for name, figure in SHAPED_BY.items():
        residual, text = FIGURES[figure]
        slope = g[(figure, name)]
        sigma[name] = capped(name, residual / (math.sqrt(k[figure]) * slope), values)
        reason[name] = (f"{text} shared by the {k[figure]} parameters that shape it: 1 sigma moves the model's "
                        f"{'nu-bar' if figure == 'nu' else 'yields'} by {residual / math.sqrt(k[figure]):.3f} "
                        f"(rms d ln/dp = {slope:.4g} per {values[name][1] or 'unit'} over {PROBE_TEXT})")
        if sigma[name] < residual / (math.sqrt(k[figure]) * slope):
            reason[name] += "; capped at a quarter of the value or a sixth of the range"
    for name, others in COUNTERPARTS.items():
        relative = sum(sigma[o] / abs(values[o][0]) for o in others) / len(others)
        sigma[name] = capped(name, relative * abs(values[name][0]), values)
        reason[name] = (f"no probe system feels it; the mean relative sigma ({relative:.3f}) of its "
                        f"counterparts {', '.join(others)}")
    for name, (s, text) in PHYSICS.items():
        sigma[name] = s
        reason[name] = text
    others = list(sigma)
    with tempfile.TemporaryDirectory() as scratch:
        J = figure_derivatives(explorer, values, CALIBRATED, pathlib.Path(scratch))
        K = figure_derivatives(explorer, values, others, pathlib.Path(scratch))
    calibrated = list(CALIBRATED)
    weight = numpy.diag([1 / s ** 2 for _, _, s, _ in CALIBRATION])
    C = numpy.linalg.inv(J.T @ weight @ J + numpy.diag([1 / s ** 2 for s, _ in CALIBRATED.values()]))
    A = -C @ J.T @ weight @ K
    S_q = numpy.diag([sigma[n] ** 2 for n in others])
    names = others + calibrated
    covariance = numpy.zeros((len(names), len(names)))
    covariance[:len(others), :len(others)] = S_q
    covariance[len(others):, len(others):] = C + A @ S_q @ A.T
    covariance[len(others):, :len(others)] = A @ S_q
    covariance[:len(others), len(others):] = (A @ S_q).T
    figures_text = "; ".join(text for _, _, _, text in CALIBRATION)
    for i, name in enumerate(calibrated):
        sigma[name] = math.sqrt(covariance[len(others) + i, len(others) + i])
        alone = math.sqrt(C[i, i])
        reason[name] = (f"{CALIBRATED[name][1]}: 1 sigma {CALIBRATED[name][0]:.3g} before the calibration; fixed "
                        f"with {', '.join(n for n in calibrated if n != name)} by the calibration figures "
                        f"({figures_text}): 1 sigma {alone:.3g} from them with the other parameters held, "
                        f"{sigma[name]:.3g} as it follows the others (correlations) the way the calibration "
                        "would")
    correlation = covariance / numpy.sqrt(numpy.outer(numpy.diag(covariance), numpy.diag(covariance)))
    correlations = [{"between": [names[i], names[j]], "correlation": float(f"{correlation[i, j]:.6f}")}
                    for i in range(len(others), len(names)) for j in range(i)
                    if abs(correlation[i, j]) >= 1e-4]
    written = numpy.eye(len(names))
    for c in correlations:
        i, j = names.index(c["between"][0]), names.index(c["between"][1])
        written[i, j] = written[j, i] = c["correlation"]
    if numpy.linalg.eigvalsh(written).min() <= 0:
        sys.exit("the correlations as written are not positive definite")
    parameters = [{"name": n, "value": float(f"{values[n][0]:.9g}"), "sigma": float(f"{sigma[n]:.4g}"),
                   "unit": values[n][1], "reason": reason[n]} for n in names]
    document = {
        "description": "Prior of the model parameters that move the yields and prompt neutrons: built-in values, "
                       "1 sigma each; uncorrelated but for the energy-balance parameters the calibration fixed "
                       "together, which follow the others as the calibration would; made by tools/make_parameter_prior.py",
        "parameters": parameters,
        "correlations": correlations,
    }
    output.write_text(json.dumps(document, indent=2) + "\n")


if __name__ == "__main__":
    main()
