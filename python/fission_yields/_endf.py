"""ENDF-6 fission-yield files: the project's reader and writer, and the
figures that put a result beside an evaluation."""

import os
from dataclasses import dataclass
from typing import Dict, Iterable, List, Optional, Tuple, Union

import numpy as np

from . import _fission_yields as _core
from ._files import input_file
from ._results import Result


class EndfMaterial:
    """One fission-yield material of an ENDF-6 file, as read_endf() reads it.

    MAT, ZA (1000 Z + A of the target, or of the fissioning nucleus for
    spontaneous fission), AWR, NSUB (11 neutron-, 10011 proton-, 1
    photo-induced, 5 spontaneous), the MF1 texts, and per incident energy (eV) the independent (MT454: after
    prompt-neutron emission, before beta decay) and cumulative (MT459)
    yields per fission.
    """

    def __init__(self, material):
        self._m = material

    MAT = property(lambda self: self._m.MAT, doc="Material number.")
    ZA = property(lambda self: int(round(self._m.ZA)), doc="1000 Z + A of the material.")
    AWR = property(lambda self: self._m.AWR, doc="Mass of the material in neutron masses.")
    NSUB = property(lambda self: self._m.NSUB,
                    doc="Sub-library: 11 neutron-, 10011 proton-, 1 photo-induced, 5 spontaneous fission.")
    tape_title = property(lambda self: self._m.tape_title, doc="The tape-id line.")
    description = property(lambda self: list(self._m.description), doc="The MF1 text after the standard lines.")

    @property
    def Z(self) -> int:
        """Proton number of the material."""
        return self.ZA // 1000

    @property
    def A(self) -> int:
        """Mass number of the material."""
        return self.ZA % 1000

    @property
    def spontaneous(self) -> bool:
        """Whether the material is of spontaneous fission."""
        return self.NSUB == 5

    @property
    def energies(self) -> List[float]:
        """The incident energies (eV) of the independent yields, ascending."""
        return [e.energy_eV for e in self._m.independent]

    def _at(self, sections, energy_eV, kind):
        for e in sections:
            if energy_eV is None and len(sections) == 1:
                return e
            if energy_eV is not None and abs(e.energy_eV - energy_eV) <= 1e-6 * max(abs(energy_eV), 1e-300):
                return e
        have = ", ".join(f"{e.energy_eV:g}" for e in sections) or "none"
        raise _core.InputError(f"no {kind} yields at {energy_eV} eV; the file has them at: {have} eV")

    def independent(self, energy_eV: Optional[float] = None) -> Dict[str, np.ndarray]:
        """The independent yields (MT454) at one energy (eV; may be left out when there is only one):
        arrays ZAFP, FPS (isomer index), Y and DY (absolute 1-sigma), per fission."""
        return self._at(self._m.independent, energy_eV, "independent").products()

    def ternary(self, energy_eV: Optional[float] = None) -> Dict[str, np.ndarray]:
        """The light charged particles of ternary fission (H to Be) that MT454 lists at one energy,
        apart from the binary products of independent(), as independent() gives them."""
        return self._at(self._m.independent, energy_eV, "independent").ternary()

    def cumulative(self, energy_eV: Optional[float] = None) -> Dict[str, np.ndarray]:
        """The cumulative yields (MT459) at one energy, as independent() gives them."""
        return self._at(self._m.cumulative, energy_eV, "cumulative").products()

    def as_chain_yields(self, energy_eV: Optional[float] = None, cumulative: bool = False) -> Dict[str, float]:
        """{product: yield} at one energy, products named as depletion chains write them
        ("Xe135", "Xe135_m1"), in the file's order."""
        from ._tables import state_mapping
        return state_mapping(self.cumulative(energy_eV) if cumulative else self.independent(energy_eV))

    def to_pandas(self, energy_eV: Optional[float] = None, cumulative: bool = False):
        """The yields at one energy as a DataFrame indexed by (Z, A, FPS), with "yield [per fission]"
        and "uncertainty [per fission]"."""
        from ._tables import product_frame
        return product_frame(self.cumulative(energy_eV) if cumulative else self.independent(energy_eV))

    def __repr__(self):
        kind = {5: "spontaneous", 10011: "proton-induced", 1: "photo-induced"}.get(self.NSUB, "neutron-induced")
        return f"<fission_yields.EndfMaterial MAT {self.MAT} ZA {self.ZA} {kind}, energies {self.energies} eV>"


@dataclass(frozen=True)
class Comparison:
    """A result beside an evaluated file's independent yields at one energy.

    element_figure and mass_figure are the mean |ln(model / file)| over the
    elements whose file yield is above 0.5 % (Y(Z)) and the masses above
    0.1 % (Y(A)); *_compared counts the points in the mean and *_missing
    those where the model has no yield (left out of the mean: figures with
    different missing counts are not comparable).  Mean masses of the light
    and heavy groups; file_neutrons_from_masses is A_CN - 2 <A> of the
    file's yields, the mean prompt-neutron number they imply
    (model_neutrons_from_masses the same of the model's, its nu-bar when
    they are post-neutron).
    post_neutron says whether the model's yields are after prompt-neutron
    emission (mass yields compare only then).
    """

    energy_eV: float
    post_neutron: bool
    element_figure: Optional[float]
    elements_compared: int
    elements_missing: int
    mass_figure: Optional[float]
    masses_compared: int
    masses_missing: int
    model_mean_masses: Tuple[float, float]
    file_mean_masses: Tuple[float, float]
    compound_mass: int
    file_neutrons_from_masses: float
    model_neutrons_from_masses: float


def read_endf(path: Union[str, os.PathLike]) -> EndfMaterial:
    """Reads the fission-product yields of one ENDF-6 material (MF1/MT451, MF8/MT454 and MT459)
    with the project's reader.  FileNotFoundError when there is no such file, InputError
    "name:LINE: reason" for a file it refuses."""
    return EndfMaterial(_core._read_endf(input_file(path, "the ENDF-6 file")))


def write_endf(results: Union[Result, Iterable[Result]], path: Union[str, os.PathLike]) -> None:
    """Writes results as the ENDF-6 fission-yield file the command line writes for the same cases
    (fission-yields-explore --format endf6), with the project's writer.

    The results are of one material: a target struck by neutrons, at
    distinct energies (written ascending, in eV), or one nucleus fissioning
    spontaneously; all calculated with their neutrons and with the same
    model parameters (which MF1 names, with the spin of the compound
    nucleus and the decay data of the isomers).  MF8/MT454 holds the post-neutron
    yields that stand for each case (combined over the chances where there
    are chances), products below 1e-12 per fission left out, no
    uncertainties (DY 0): ground states (FPS 0) only, and no MT459, or for
    results calculated with isomers=True (all or none of them) the states
    FPS 0, 1, 2 and MT459 with the cumulative yields.  MAT is the number
    of the ENDF-6 numbering (U-235 9228), 9999 for a nucleus it does not
    number; the dates are those of the program's version.  The file appears only when complete (OutputError when it
    cannot be written; InputError for results it cannot hold).
    """
    results = [results] if isinstance(results, Result) else list(results)
    changed = results[0].parameters if results else {}
    if any(r.parameters != changed for r in results):
        raise _core.InputError("the results were calculated with different model parameters: "
                               "one file holds one model")
    _core._write_endf([r._c for r in results], os.fspath(path),
                      [(name, value, built_in) for name, (value, built_in) in changed.items()])


def _pair(values) -> Tuple[float, float]:
    light, heavy = values
    return float(light), float(heavy)


def compare(result: Result, endf: Union[EndfMaterial, str, os.PathLike], *,
            energy_eV: Optional[float] = None) -> Comparison:
    """Compares a result with an evaluated file's independent yields (MT454).

    endf: an EndfMaterial or the path of a file (FileNotFoundError when there is none).  The file's yields at the
    result's incident energy are taken (for spontaneous fission its only
    energy), or at energy_eV.  The model's yields are those after
    prompt-neutron emission when the result has them (compare mass yields
    only then), else the fragment yields.  InputError when the file is of
    another nucleus or has no yields at that energy.
    """
    material = endf if isinstance(endf, EndfMaterial) else read_endf(endf)
    figures = _core._compare(result._c, material._m, energy_eV)
    elements, masses = figures["elements"], figures["masses"]
    return Comparison(
        energy_eV=figures["energy_eV"], post_neutron=figures["post_neutron"],
        element_figure=elements["mean_abs_log_ratio"], elements_compared=elements["compared"],
        elements_missing=elements["missing"],
        mass_figure=masses["mean_abs_log_ratio"], masses_compared=masses["compared"],
        masses_missing=masses["missing"],
        model_mean_masses=_pair(figures["model_mean_masses"]), file_mean_masses=_pair(figures["reference_mean_masses"]),
        compound_mass=figures["compound_mass"], file_neutrons_from_masses=figures["reference_neutrons"],
        model_neutrons_from_masses=figures["model_neutrons"])
