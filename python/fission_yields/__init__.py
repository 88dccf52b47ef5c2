"""fission_yields: fission-fragment yields of a semi-empirical model of
low-energy fission, for Python.

    import fission_yields as fy
    r = fy.calculate("U-235", neutron="0.0253eV")
    A, Y, Y_by_channel = r.mass_yields              # before prompt neutrons
    A, Y_post, _ = r.post_neutron.mass_yields       # after them
    chain = r.as_chain_yields()                     # {"Xe135": ..., ...}, sums to 2
    tables = r.to_pandas()                          # DataFrames, units in the column names
    r = fy.calculate("U-235", neutron="0.0253eV", isomers=True)
    r.as_chain_yields()                             # {"Xe135": ..., "Xe135_m1": ..., ...}
    r.as_chain_yields(cumulative=True)              # after all beta decays

Cases are given in the words of the command line (fission-yields-explore):
a target with neutron=, proton= or alpha= (kinetic energies in the
laboratory) or photon= (the photon's energy, all of it the target's
excitation), or compound= with excitation=, above_barrier= or
spontaneous=True; energies as text with their unit ("0.0253eV", "500keV",
"14MeV", "thermal"; an excitation energy may also be a number in MeV);
spin= the angular momentum of the compound nucleus in hbar (by default its
lowest).

Yields are per fission with both fragments counted: every distribution sums
to 2.  The numbers before prompt-neutron emission are the command line's,
digit for digit.

Threads: calculations release the interpreter's lock, so calculations on
several Python threads run at once, and calculate_many() runs its cases on
the project's threads.  calculate(..., parameters={...}) changes model
parameters for the calculations of that call only: calls with different
parameters on several threads run side by side.

Errors: InputError (also a ValueError) for bad input, CalculationError
(also a RuntimeError) for a calculation without a finite result, CaseError
for a case of calculate_many(), OutputError (also an OSError) for a file
that cannot be written; all are fission_yields.Error.  No result holds a
value that is not finite.
"""

import numbers
import os
import warnings
from collections.abc import Mapping
from typing import Dict, Iterable, List, Optional, Union

from . import _fission_yields as _core
from ._files import input_file
from ._endf import Comparison, EndfMaterial, compare, read_endf, write_endf
from ._results import (SMALLEST_CHAIN_YIELD, Chance, ElementYields, Isomers, MassYields, NuclideYields, PostNeutron,
                       Result)
from ._uncertainty import FitResult, Uncertainties, fit, prior_path, read_parameter_file

__version__ = _core.__version__
_core._use_package_data(os.path.dirname(os.path.abspath(__file__)))

Error = _core.Error
InputError = _core.InputError
CalculationError = _core.CalculationError
OutputError = _core.OutputError
Case = _core.Case
Projectile = _core.Projectile
chain_name = _core.chain_name
default_jobs = _core.default_jobs
model_parameters = _core.model_parameters

__all__ = [
    "calculate", "calculate_many", "case", "chain_yields", "model_parameters", "default_jobs", "chain_name",
    "read_endf", "write_endf", "compare", "fit", "read_parameter_file", "prior_path",
    "Uncertainties", "FitResult",
    "Result", "PostNeutron", "Isomers", "MassYields", "ElementYields", "NuclideYields", "Chance", "Case", "Projectile",
    "EndfMaterial", "Comparison",
    "Error", "InputError", "CalculationError", "CaseError", "OutputError", "ModelWarning",
]

# The energy keywords, with the projectile each stands for.
_ENERGY_KEYWORDS = {
    "neutron": Projectile.neutron,
    "proton": Projectile.proton,
    "alpha": Projectile.alpha,
    "photon": Projectile.photon,
    "excitation": Projectile.excitation,
    "above_barrier": Projectile.above_barrier,
}


class ModelWarning(UserWarning):
    """What the model says of a case it calculated (Result.warnings): a mass of the compound nucleus
    that its liquid drop replaced, say.  The numbers are still the model's."""


def _warn(result: "Result") -> "Result":
    for line in result.warnings:
        warnings.warn(f"{result.description}: {line}", ModelWarning, stacklevel=3)
    return result


class CaseError(Error):
    """A case of calculate_many() without result.

    index: its position in the list of cases; case: the Case; reason: why
    there is no result (one line).  The message names all three.
    """

    def __init__(self, index: int, case: Case, reason: str):
        super().__init__(f"cases[{index}] ({case.description}): {reason}")
        self.index = index
        self.case = case
        self.reason = reason


def _number_text(keyword: str, value) -> str:
    """A number as the command line would read it: text as given, a real by its shortest form."""
    if isinstance(value, str):
        return value
    if isinstance(value, numbers.Real) and not isinstance(value, bool):
        return repr(float(value))
    raise TypeError(f"{keyword} takes a number or a text such as '0.0253eV', not {type(value).__name__}")


def case(target: Optional[str] = None, *, compound: Optional[str] = None, neutron=None, proton=None, alpha=None,
         photon=None, excitation=None, above_barrier=None, spontaneous: bool = False, spin=None) -> Case:
    """One case of the calculation, in the words of the command line.

    target: the nucleus struck by neutron=, proton= or alpha= (kinetic
    energy in the laboratory) or photon= (its energy: the target is the
    compound nucleus, at that excitation); compound: the fissioning nucleus, with
    excitation= (excitation energy), above_barrier= (excitation above its
    fission barrier) or spontaneous=True.  Nuclides as "U-235", "U235",
    "235U" or 92235; energies as text with their unit ("0.0253eV",
    "0.0253 eV", "500keV", "thermal"); a projectile's kinetic energy must
    say its unit, an excitation energy may be a number in MeV; spin in hbar
    (0..100), one the compound nucleus can have (whole for an even mass
    number, half-whole for an odd one; by default its lowest, 0 or 1/2).
    InputError, naming the keyword, for anything the command line refuses:
    a bad nuclide, unit or number, a nucleus outside the supported range,
    an energy above 100 MeV, a spin the compound nucleus cannot have.

        fission_yields.case("U-235", neutron="0.0253eV")
        fission_yields.case(compound="U-236", excitation=6.5, spin=2)
        fission_yields.case(compound="Cf-252", spontaneous=True)
    """
    given = [(k, v) for k, v in (("neutron", neutron), ("proton", proton), ("alpha", alpha), ("photon", photon),
                                 ("excitation", excitation), ("above_barrier", above_barrier)) if v is not None]
    if not isinstance(spontaneous, bool):
        raise TypeError(f"spontaneous takes True or False, not {type(spontaneous).__name__}")
    if spontaneous:
        given.append(("spontaneous", None))
    if len(given) != 1:
        if given:
            raise InputError(f"{given[0][0]}= and {given[1][0]}= cannot be combined: give one kind of energy")
        raise InputError("give the energy: neutron=, proton=, alpha= or photon= with a target, or excitation=, "
                         "above_barrier= or spontaneous=True with compound=")
    if (target is None) == (compound is None):
        raise InputError("give a target or compound=, not " + ("both" if target is not None else "neither"))
    keyword, energy = given[0]
    system = target if target is not None else compound
    if not isinstance(system, (str, numbers.Integral)) or isinstance(system, bool):
        raise TypeError(f"a nuclide is a name such as 'U-235' or a ZA number, not {type(system).__name__}")
    projectile = Projectile.spontaneous if keyword == "spontaneous" else _ENERGY_KEYWORDS[keyword]
    energy_text = "" if keyword == "spontaneous" else _number_text(keyword, energy)
    spin_text = "" if spin is None else _number_text("spin", spin)
    return _core._make_case(str(system), target is not None, projectile, energy_text, spin_text)


def _parameter_words(parameters: Optional[Mapping]) -> list:
    if parameters is None:
        return []
    if not isinstance(parameters, Mapping):
        raise TypeError("parameters is a mapping {name: value}, such as {'P_Shell_Depth_1': -2.5}")
    return [(str(name), _number_text(str(name), value)) for name, value in parameters.items()]


def _nubase_path(nubase, isomers) -> Optional[str]:
    # Without isomers the module refuses nubase= itself, whatever the path.
    if nubase is None:
        return None
    if not isomers:
        return _path_text(nubase, "nubase")
    return input_file(nubase, "nubase")


def _path_text(value, what: str) -> str:
    if not isinstance(value, (str, os.PathLike)):
        raise TypeError(f"{what} is the path of a file, not {type(value).__name__}")
    return os.fspath(value)


def _path(value, what: str) -> Optional[str]:
    return None if value is None else input_file(value, what)


def _sampling(samples, seed, jobs):
    for name, value, lowest in (("samples", samples, 2), ("seed", seed, 0), ("jobs", jobs, 1)):
        if not isinstance(value, numbers.Integral) or isinstance(value, bool) or value < lowest:
            raise InputError(f"{name} is a whole number, at least {lowest}, not {value!r}")


def _sampled(cases, jobs, parameters, parameters_file, prompt_neutrons, multi_chance, isomers, nubase, decay_data,
             samples, seed, covariance_threshold):
    if jobs is None:
        jobs = default_jobs()
    _sampling(samples, seed, jobs)
    sampled, changes = _core._calculate_sampled(cases, int(jobs), _parameter_words(parameters),
                                                _path(parameters_file, "parameters_file"), bool(prompt_neutrons),
                                                bool(multi_chance), bool(isomers), _nubase_path(nubase, isomers),
                                                _decay_data_word(decay_data), int(samples),
                                                int(seed), float(covariance_threshold), prior_path())
    results = []
    for calculation, uncertainties in sampled:
        result = _warn(Result(calculation, changes))
        result.uncertainties = Uncertainties(uncertainties)
        results.append(result)
    return results


def _decay_data_word(decay_data) -> Optional[str]:
    if decay_data is None:
        return None
    if not isinstance(decay_data, str):
        raise TypeError(f"decay_data is 'evaluated' or 'nubase', not {type(decay_data).__name__}")
    return decay_data


def calculate(target: Optional[str] = None, *, compound: Optional[str] = None, neutron=None, proton=None,
              alpha=None, photon=None, excitation=None, above_barrier=None, spontaneous: bool = False, spin=None,
              parameters: Optional[Mapping] = None, prompt_neutrons: bool = True,
              multi_chance: bool = True, isomers: bool = False, nubase=None, decay_data=None,
              parameters_file=None, samples: Optional[int] = None, seed: int = 1, jobs: Optional[int] = None,
              covariance_threshold: float = 1e-3) -> Result:
    """Calculates one case and returns its Result.

    The case is given as to case(): calculate("U-235", neutron="0.0253eV"),
    calculate(compound="U-236", excitation=6.5), calculate(compound="Cf-252",
    spontaneous=True).

    parameters: model parameters changed for this call only, {name: value}
    (model_parameters() lists them; values as numbers or as text, read
    once to the nearest 32-bit float as the command line's --parameter
    does, and refused outside their range).  The values go with this call's
    calculations; other calls, on other threads, keep theirs.

    prompt_neutrons: also emit the fragments' prompt neutrons
    (Result.post_neutron: post-neutron yields, nu-bar(A), P(nu)); False
    is the command line's --no-neutrons (faster).
    multi_chance: for a target struck by a projectile, let the compound
    nucleus emit neutrons (and, where they compete, protons) before it
    fissions (multiple-chance fission: post_neutron is then combined over
    the chances and counts their neutrons), as the command line does;
    False is its --first-chance-only.  Below the second chance's threshold (near
    6.7 MeV for U-235 + n) both give the same numbers.  The pre-neutron
    numbers of the Result are always those of the single calculation (the
    compound nucleus fissioning at its full excitation).
    isomers: also share the post-neutron products over their ground states
    and isomers and follow their beta decay (Result.isomers: isomeric and
    cumulative yields, chain yields, delayed neutrons), as the command
    line's --isomers; needs prompt_neutrons.  nubase: the path of a NUBASE
    file for that (the command line's --nubase; default the NUBASE2020
    table the package carries, read once per process).  decay_data: the
    decay data of the isomers, "evaluated" (the default: the ENDF/B-VIII.1
    decay sublibrary, built in, with NUBASE2020 for the nuclides it lacks)
    or "nubase" (NUBASE2020 alone), the command line's --decay-data.

    parameters_file: a parameter file (JSON, as fit() and the command
    line's fit write it), the command line's --parameters FILE; not with
    parameters=.
    samples: also calculate the case with this many parameter sets drawn
    (by seed, the same sets whatever jobs) from parameters_file's
    covariance, else from the prior (prior_path()) centred on the call's
    parameters, on jobs threads: Result.uncertainties (Uncertainties) then
    holds the mean, sigma, covariances (Y(A), Y(Z), the independent yields
    from covariance_threshold per fission up, the watched cumulative
    yields with isomers=True) and sensitivities, as numpy arrays and pandas
    tables; the Result itself is the central calculation.

    The interpreter's lock is released while the calculation runs.
    InputError for bad input, CalculationError when the calculation has no
    finite result.
    """
    c = case(target, compound=compound, neutron=neutron, proton=proton, alpha=alpha, photon=photon,
             excitation=excitation,
             above_barrier=above_barrier, spontaneous=spontaneous, spin=spin)
    if samples is not None:
        return _sampled([c], jobs, parameters, parameters_file, prompt_neutrons, multi_chance, isomers, nubase,
                        decay_data, samples, seed, covariance_threshold)[0]
    calculation, changes = _core._calculate(c, _parameter_words(parameters), bool(prompt_neutrons),
                                            bool(multi_chance), bool(isomers), _nubase_path(nubase, isomers),
                                            _decay_data_word(decay_data), _path(parameters_file, "parameters_file"))
    return _warn(Result(calculation, changes))


def calculate_many(cases: Iterable[Union[Case, Mapping]], *, jobs: Optional[int] = None,
                   parameters: Optional[Mapping] = None, prompt_neutrons: bool = True,
                   multi_chance: bool = True, isomers: bool = False, nubase=None, decay_data=None,
                   errors: str = "raise", parameters_file=None, samples: Optional[int] = None, seed: int = 1,
                   covariance_threshold: float = 1e-3) -> List[Union[Result, CaseError]]:
    """Calculates many cases on the project's threads and returns their results in case order.

    cases: Case objects (from case()) or mappings of case()'s keywords,
    {"target": "U-235", "neutron": "0.0253eV"}.  Every case is read and
    checked before any runs; InputError "cases[i]: ..." for the first bad
    one.  jobs: threads (default: the machine's cores).  parameters,
    prompt_neutrons, multi_chance, isomers, nubase, decay_data: as for calculate(), for
    all the cases.

    Every result is the same, bit for bit, as calculate() of its case
    alone.  A case that has no result (a calculation without a finite
    result, say) raises CaseError naming the case and the reason when
    errors="raise" (the run stops there), or takes its place in the list
    as a CaseError when errors="collect".  The interpreter's lock is
    released for the whole run.

    parameters_file, samples, seed, covariance_threshold: as for
    calculate(); with samples, each case in turn with all its samples on
    the threads (a case without result raises, whatever errors says).
    """
    if errors not in ("raise", "collect"):
        raise InputError(f"errors is 'raise' or 'collect', not {errors!r}")
    if jobs is None:
        jobs = default_jobs()
    if not isinstance(jobs, numbers.Integral) or isinstance(jobs, bool) or jobs < 1:
        raise InputError(f"jobs is a whole number of threads, at least 1, not {jobs!r}")
    prepared = []
    for i, item in enumerate(cases):
        try:
            prepared.append(item if isinstance(item, Case) else case(**_keywords_of(item)))
        except InputError as e:
            raise InputError(f"cases[{i}]: {e}") from None
    if samples is not None:
        return _sampled(prepared, jobs, parameters, parameters_file, prompt_neutrons, multi_chance, isomers, nubase,
                        decay_data, samples, seed, covariance_threshold)
    outcomes, changes = _core._calculate_many(prepared, int(jobs), _parameter_words(parameters),
                                              bool(prompt_neutrons), bool(multi_chance), bool(isomers),
                                              _nubase_path(nubase, isomers), _decay_data_word(decay_data), errors == "raise",
                                              _path(parameters_file, "parameters_file"))
    results = []
    for i, outcome in enumerate(outcomes):
        if isinstance(outcome, str):
            failure = CaseError(i, prepared[i], outcome)
            if errors == "raise":
                raise failure
            results.append(failure)
        else:
            results.append(_warn(Result(outcome, changes)))
    return results


def _keywords_of(item) -> dict:
    if not isinstance(item, Mapping):
        raise TypeError(f"a case is a fission_yields.Case or a mapping of case()'s keywords, not "
                        f"{type(item).__name__}")
    return dict(item)


def chain_yields(results: Iterable[Result], post_neutron: Optional[bool] = None, min_yield: float = SMALLEST_CHAIN_YIELD,
                 cumulative: bool = False) -> Dict[str, Dict[float, Dict[str, float]]]:
    """The results as a depletion chain takes fission yields: {parent: {energy_eV: {product: yield}}}.

    parent: the target of a neutron-induced case, or the fissioning nucleus,
    named as chains write nuclides ("U235"); energy_eV: the incident
    energy (0 for spontaneous fission, and the excitation energy or the
    energy above the barrier, in eV, for cases without projectile);
    products and yields as Result.as_chain_yields(post_neutron, min_yield,
    cumulative) gives them.  InputError when two results have the same parent and energy.
    """
    chains: Dict[str, Dict[float, Dict[str, float]]] = {}
    for r in results:
        c = r.case
        parent_Z, parent_A = (c.system_Z, c.system_A)
        parent = chain_name(parent_Z, parent_A)
        energy = 0.0 if r.projectile == "spontaneous" else r.energy_MeV * 1e6
        energies = chains.setdefault(parent, {})
        if energy in energies:
            raise InputError(f"two results for {parent} at {energy:g} eV")
        energies[energy] = r.as_chain_yields(post_neutron, min_yield, cumulative)
    return chains
