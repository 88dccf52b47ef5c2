"""The results of one case: Result, its post-neutron part PostNeutron, and
the arrays they hand out.

Every array is a float64 copy of the calculation's numbers (its 32-bit
yields widen exactly), read-only so that the copy a Result keeps cannot be
changed behind its back.  Yields are per fission with both fragments
counted: each distribution sums to 2.
"""

from functools import cached_property
from typing import Any, Dict, List, NamedTuple, Optional, Tuple

import numpy as np

from . import _fission_yields as _core

CHANNELS = 7


# The smallest yield per fission a depletion chain gets by default: the
# products an ENDF-6 file of the result lists (the command line's cut).
SMALLEST_CHAIN_YIELD = 1e-12


def _frozen(array):
    array = np.asarray(array)
    array.flags.writeable = False
    return array


class MassYields(NamedTuple):
    """Yields by mass number.

    A: the mass numbers 0..A_CN of the compound nucleus; Y: the yield of each
    (per fission, sum 2); by_channel: [channel, A] through each of the seven
    fission channels, or None where the channels are not kept apart.
    """

    A: np.ndarray
    Y: np.ndarray
    by_channel: Optional[np.ndarray]


class ElementYields(NamedTuple):
    """Yields by proton number: Z 0..Z_CN, Y per fission (sum 2), by_channel [channel, Z] or None."""

    Z: np.ndarray
    Y: np.ndarray
    by_channel: Optional[np.ndarray]


class NuclideYields(NamedTuple):
    """Independent yields per nuclide over a box of neutron and proton numbers.

    N and Z: the neutron numbers of the rows and the proton numbers of the
    columns; Y: the yields as an array [N, Z] (per fission, sum 2);
    by_channel: [channel, N, Z], or None where the channels are not kept apart.
    """

    N: np.ndarray
    Z: np.ndarray
    Y: np.ndarray
    by_channel: Optional[np.ndarray]

    def mass_numbers(self):
        """A = N + Z of every cell, as an array [N, Z]."""
        return self.N[:, None] + self.Z[None, :]


class Chance(NamedTuple):
    """One chance of multiple-chance fission.

    neutrons_before: neutrons the compound nucleus emitted before fissioning
    (0 for the first chance); probability: share of all fissions;
    pre_fission_kinetic_energy: of those neutrons together (MeV); result: the
    chance's own calculation with its prompt neutrons (a Result);
    protons_before: protons emitted before fissioning, where they compete
    (the chance's nucleus is Z - protons_before, A - neutrons_before -
    protons_before).
    """

    neutrons_before: int
    probability: float
    pre_fission_kinetic_energy: float
    result: "Result"
    protons_before: int = 0


def _nuclide_yields(table, channel_tables=None):
    by_channel = None
    if channel_tables is not None:
        by_channel = _frozen(np.stack([t.values for t in channel_tables]))
    return NuclideYields(_frozen(table.N), _frozen(table.Z), _frozen(table.values), by_channel)


def _sums(table, channel_tables, highest, by):
    """(index 0..highest, the table's sums over each A or Z, per channel or None), summed as the
    libraries sum them."""
    total = _frozen(getattr(table, by)(highest))
    by_channel = None
    if channel_tables is not None:
        by_channel = _frozen(np.stack([getattr(t, by)(highest) for t in channel_tables]))
    return _frozen(np.arange(highest + 1)), total, by_channel


class _Energy:
    """A figure of what the energy of a fission becomes (neutrons/prompt_neutrons.h,
    Fission_Energies): combined over the chances where the case has them (the
    pre-fission neutrons counted in the neutron spectrum and its mean), else the
    single calculation's; arrays read-only float64 copies."""

    def __init__(self, doc: str, array: bool = False):
        self.__doc__ = doc
        self._array = array

    def __set_name__(self, owner, name):
        self._name = name

    def __get__(self, post, owner=None):
        if post is None:
            return self
        source = post._chances if post._chances is not None else post._first
        value = getattr(source, self._name)
        return _frozen(value) if self._array else value


class PostNeutron:
    """The fragments after prompt-neutron emission, and the neutrons.

    Independent yields as evaluated libraries give them (after the prompt
    neutrons, before beta decay), per fission, sum 2.  For a target struck
    by a projectile (unless calculated with multi_chance=False) the compound
    nucleus may emit neutrons (and protons) before it fissions: every number here is then
    combined over the chances, each weighted by its share of fission,
    nu-bar counts the neutrons emitted before fission, and the channels are
    not kept apart (by_channel is None); the single calculation's own
    prompt neutrons are in first_chance.  These are the numbers the command
    line's tables "combined_*" give, or "post_neutron_*" and
    "prompt_neutrons" without chances.
    """

    def __init__(self, calculation, parameters_changed=()):
        self._calculation = calculation
        self._parameters_changed = list(parameters_changed)
        self._first = calculation.first_chance
        self._chances = calculation.chances
        self._A_CN = calculation.compound_A
        self._Z_CN = calculation.compound_Z

    @property
    def multi_chance(self) -> bool:
        """Whether neutron emission before fission was followed (multiple-chance fission)."""
        return self._chances is not None

    @cached_property
    def first_chance(self) -> "PostNeutron":
        """The prompt neutrons of the single calculation (the compound nucleus fissioning at its
        full excitation), per channel: this object itself without multiple chances."""
        if self._chances is None:
            return self
        single = Result(self._calculation.single_chance(), self._parameters_changed).post_neutron
        assert single is not None  # the single chance of a result with neutrons has them too
        return single

    @cached_property
    def nuclide_yields(self) -> NuclideYields:
        """Post-neutron independent yields Y(N, Z) per fission, and per channel for a single chance."""
        return _nuclide_yields(*self._tables())

    @cached_property
    def pre_neutron_nuclide_yields(self) -> NuclideYields:
        """The fragment yields before the prompt neutrons, weighted over the chances (the
        calculation's own for a single chance)."""
        if self._chances is not None:
            return _nuclide_yields(self._chances.pre_neutron_yields)
        c = self._calculation
        N_low, N_high, Z_low, Z_high = c.box()
        return NuclideYields(_frozen(np.arange(N_low, N_high + 1)), _frozen(np.arange(Z_low, Z_high + 1)),
                             _frozen(c.nuclide_yields()), _frozen(c.channel_nuclide_yields()))

    def _tables(self) -> Tuple[Any, Any]:
        """The post-neutron yields and their channels (None with chances), as the libraries hold them."""
        if self._chances is not None:
            return self._chances.post_neutron_yields, None
        return self._first.yields, self._first.channel_yields

    @cached_property
    def mass_yields(self) -> MassYields:
        """Post-neutron mass yields Y(A), A = 0..A_CN."""
        return MassYields(*_sums(*self._tables(), self._A_CN, "by_mass"))

    @cached_property
    def element_yields(self) -> ElementYields:
        """Element yields Y(Z), Z = 0..Z_CN, after the neutrons as before them (neutrons leave Z
        alone): the calculation's own, or combined over the chances, as the command line gives them."""
        if self._chances is not None:
            return ElementYields(*_sums(self._chances.pre_neutron_yields, None, self._Z_CN, "by_element"))
        Y = _frozen(self._calculation.element_yields())
        return ElementYields(_frozen(np.arange(len(Y))), Y, _frozen(self._calculation.channel_element_yields()))

    @cached_property
    def nu_by_mass(self) -> Tuple[np.ndarray, np.ndarray]:
        """(A, nu): mean prompt neutrons of the fragments of pre-neutron mass A = 0..A_CN (the saw-tooth)."""
        source = self._chances if self._chances is not None else self._first
        nu = _frozen(source.nu_by_mass)
        return _frozen(np.arange(len(nu))), nu

    @cached_property
    def multiplicity(self) -> np.ndarray:
        """P(nu) per fission, nu = 0, 1, ... (index = nu), summing to 1; with multiple chances the
        neutrons before fission count too."""
        source = self._chances if self._chances is not None else self._first
        return _frozen(source.multiplicity)

    @property
    def nu_bar(self) -> float:
        """Neutrons per fission: the fragments' prompt neutrons plus those emitted before fission."""
        return self._chances.nu_bar if self._chances is not None else self._first.nu_bar

    @property
    def prompt_neutrons(self) -> float:
        """Neutrons the fragments emit, per fission."""
        return self._chances.prompt_neutrons if self._chances is not None else self._first.nu_bar

    @property
    def pre_fission_neutrons(self) -> float:
        """Neutrons emitted before fission, per fission (0 without multiple chances)."""
        return self._chances.pre_fission_neutrons if self._chances is not None else 0.0

    @property
    def mean_neutron_energy(self) -> float:
        """Mean kinetic energy of the neutrons (MeV), the fragments' in their own frame."""
        source = self._chances if self._chances is not None else self._first
        return source.mean_neutron_energy

    total_kinetic_energy = _Energy("Mean pre-neutron total kinetic energy of the fragments (MeV).")
    total_kinetic_energy_width = _Energy("Standard deviation of the pre-neutron TKE over all fissions (MeV).")
    kinetic_energy_A = _Energy("Mean pre-neutron TKE by pre-neutron fragment mass A = 0..A_CN (MeV; 0 without yield).",
                               array=True)
    post_neutron_kinetic_energy = _Energy("Mean kinetic energy of the fragments after the prompt neutrons (MeV; the "
                                          "EFR of MF1/MT458).")
    total_excitation_energy = _Energy("Mean total excitation energy of the fragments at scission (MeV).")
    spectrum_energy = _Energy("The energies (MeV) of the spectra: 1 keV to 20 MeV, 25 a decade.", array=True)
    prompt_neutron_spectrum = _Energy("Prompt-neutron spectrum chi(E) in the laboratory at spectrum_energy, per MeV, "
                                      "normalised to 1.", array=True)
    prompt_neutron_mean_energy_lab = _Energy("Mean laboratory energy of the prompt neutrons (MeV).")
    prompt_neutron_energy = _Energy("Kinetic energy of the prompt neutrons per fission, laboratory (MeV; the ENP of "
                                    "MF1/MT458).")
    prompt_gamma_multiplicity = _Energy("Prompt gamma rays per fission.")
    prompt_gamma_energy = _Energy("Prompt gamma-ray energy per fission (MeV; the EGP of MF1/MT458).")
    prompt_gamma_spectrum = _Energy("Prompt gamma rays per MeV per fission at spectrum_energy.", array=True)

    @cached_property
    def fragment_neutrons(self) -> Optional[NuclideYields]:
        """Neutrons emitted by each pre-neutron fragment (N, Z), yield-weighted over the channels, as
        NuclideYields whose Y is nu; None with multiple chances (each chance has its own)."""
        if self._chances is not None:
            return None
        return _nuclide_yields(self._first.nu)

    @cached_property
    def chances(self) -> List[Chance]:
        """The chances of multiple-chance fission, in order; empty for a single chance."""
        return [Chance(n, p, e, Result(c, self._parameters_changed), z)
                for n, p, e, c, z in self._calculation.chance_list()]

    @property
    def diagnostics(self) -> str:
        """Notes of the neutron emission (fragment nuclei that took liquid-drop masses), or ''."""
        source = self._chances if self._chances is not None else self._first
        return source.diagnostics

    def __repr__(self):
        kind = "multiple-chance" if self.multi_chance else "single-chance"
        return f"<fission_yields.PostNeutron {kind}, nu-bar {self.nu_bar:.4g}>"


class Isomers:
    """The post-neutron products shared over their ground states and long-lived isomers, and their
    beta decay, as the command line's --isomers gives them.

    Each product's independent yield is shared over its ground state (FPS
    0) and its isomers (FPS 1, 2: the states of the ENDF/B-VIII.1 decay
    sublibrary, of NUBASE2020 living at least 1 ms where it has none) by
    its spin distribution P(J) ~ (2J + 1) exp(-J(J + 1) / (2 sigma^2)),
    sigma = J_rms / sqrt(2), J_rms the rms spin of the fragments that make
    it as each prompt neutron changes it (the evaporation model's level
    densities);
    each J goes to the state of the closest spin (half to each of two
    equally close).  A state of unknown spin stays with the ground state,
    flagged.  The decay network of the same decay data (beta-minus with its delayed
    neutrons, beta-plus, electron capture, isomeric transitions) carries
    them to cumulative yields.  Yields per fission; the independent ones
    sum to 2.
    """

    def __init__(self, calculation):
        self._c = calculation

    @cached_property
    def independent(self) -> Dict[str, np.ndarray]:
        """Independent yields by state, as EndfMaterial.independent() gives a file's: arrays ZAFP
        (1000 Z + A), FPS, Y and DY (0: the model gives no uncertainty), by Z, then A, then FPS."""
        return {name: _frozen(values) for name, values in self._c.independent_states().items()}

    @cached_property
    def cumulative(self) -> Dict[str, np.ndarray]:
        """Cumulative yields by state after all decays (the limit of long times), as independent."""
        return {name: _frozen(values) for name, values in self._c.cumulative_states().items()}

    @cached_property
    def products(self) -> Dict[str, np.ndarray]:
        """Per product nuclide: Z, A, states (how many FPS it has), Y and excitation_keV as
        [product, FPS 0..2], rms_spin and sigma (hbar), flags (1 an isomer of unknown spin, 2 a
        spin from systematics or uncertain, 4 a further isomer kept by FPS 0, 8 not in NUBASE)."""
        return {name: _frozen(values) for name, values in self._c.isomer_products().items()}

    @cached_property
    def _decay(self):
        return self._c.decay_figures()

    @cached_property
    def chain_yields(self) -> Tuple[np.ndarray, np.ndarray]:
        """(A, Y): chain yields by mass number, the cumulative yields of the ends of the chains."""
        return _frozen(self._decay["chain_A"]), _frozen(self._decay["chain_Y"])

    @property
    def delayed_neutrons(self) -> float:
        """Delayed neutrons per fission: the cumulative yields of the precursors times the neutrons
        their beta decays emit."""
        return self._decay["delayed_neutrons"]

    @property
    def lost_yield(self) -> float:
        """Yield per fission that left the decay network: products or daughters NUBASE lacks."""
        return self._decay["lost_yield"]

    @property
    def decay_data(self) -> str:
        """The decay data of the isomers and the network (calculate(decay_data=...)), by name."""
        return self._c.decay_data_name

    @cached_property
    def delayed_neutron_precursors(self) -> Dict[str, np.ndarray]:
        """Every delayed-neutron precursor the network reaches, most neutrons first: arrays Z, A,
        FPS (-1 for a state that is no product state), cumulative_yield (per fission),
        neutrons_per_decay (P_n, beta-2n counted twice), half_life_s and delayed_neutrons
        (cumulative_yield * neutrons_per_decay, summing to delayed_neutrons)."""
        return {name: _frozen(values) for name, values in self._c.delayed_neutron_precursors().items()}

    def delayed_neutron_groups(self, groups: int = 6) -> Optional[Dict[str, object]]:
        """The group parameters kinetics codes take, fitted to the precursors' summed emission after
        a burst of fissions from 0.1 to 300 s: groups=6 with free decay constants, groups=8 with the
        fixed half-lives 55.6, 24.5, 16.3, 5.21, 2.37, 1.04, 0.424, 0.195 s.  A dict of arrays
        abundance (summing to 1), decay_constant (1/s) and half_life_s, longest-lived first, with
        nu_d and largest_deviation (the fit's largest |fit / emission - 1| there); None when the
        precursors emit nothing."""
        fit = self._c.delayed_neutron_groups(int(groups))
        if fit is None:
            return None
        return {name: _frozen(value) if isinstance(value, np.ndarray) else value for name, value in fit.items()}

    @cached_property
    def isomeric_ratios(self) -> Dict[str, float]:
        """Y(m1) / (Y(g) + Y(m1)) of the independent yields of every product with a first isomer and a
        yield, by the isomer's chain name: {"Xe135_m1": ..., "Te129_m1": ...}."""
        ground, ratios = {}, {}
        for za, fps, y in zip(self.independent["ZAFP"], self.independent["FPS"], self.independent["Y"]):
            if fps == 0:
                ground[za] = y
            elif fps == 1 and ground.get(za, 0.0) + y > 0:
                ratios[_core.chain_name(int(za) // 1000, int(za) % 1000, 1)] = float(y / (ground[za] + y))
        return ratios

    def as_chain_yields(self, cumulative: bool = False, min_yield: float = SMALLEST_CHAIN_YIELD) -> Dict[str, float]:
        """{product: yield per fission} by state, named as depletion chains write them ("Xe135",
        "Xe135_m1"), yields of min_yield and more (by default those an ENDF-6 file of the result
        lists, 1e-12 per fission and more; 0 for every yield above 0); independent (summing to 2)
        or cumulative."""
        from ._tables import state_mapping
        return state_mapping(self.cumulative if cumulative else self.independent, min_yield)

    def __repr__(self):
        return (f"<fission_yields.Isomers {len(self.products['Z'])} products, "
                f"delayed nu {self.delayed_neutrons:.4g}>")


class Result:
    """The results of one case, as calculate() and calculate_many() return them.

    The pre-neutron numbers are those of the command line
    (fission-yields-explore) for the same case, digit for digit; post_neutron
    has the prompt neutrons when they were asked for.  Energies in MeV,
    angular momenta in hbar, yields per fission with both fragments counted
    (each distribution sums to 2), channel yields as shares summing to 1.
    Channels: 0 symmetric; 1, 2, 3 asymmetric, placed by their heavy
    fragment; 4 asymmetric, placed by its light fragment; 5 and 6 symmetric,
    with the shells of 1 and 2.
    """

    def __init__(self, calculation, parameters_changed=()):
        self._c = calculation
        self._parameters = {name: (value, built_in) for name, value, built_in in parameters_changed}

    # ---- The case and the compound nucleus ----

    @property
    def case(self) -> "_core.Case":
        """The case as asked (a fission_yields.Case)."""
        return self._c.case

    @property
    def system(self) -> str:
        """The target, or the compound nucleus when no projectile comes in: 'U-235'."""
        return self._c.case.system

    @property
    def compound(self) -> str:
        """The fissioning compound nucleus: 'U-236'."""
        return self._c.case.compound

    @property
    def compound_Z(self) -> int:
        """Proton number of the compound nucleus."""
        return self._c.compound_Z

    @property
    def compound_A(self) -> int:
        """Mass number of the compound nucleus."""
        return self._c.compound_A

    @property
    def projectile(self) -> str:
        """The keyword of the energy: 'neutron', 'proton', 'alpha', 'photon', 'excitation', 'above_barrier' or
        'spontaneous'."""
        return self._c.case.keyword

    @property
    def energy_MeV(self) -> float:
        """The energy as asked (MeV): kinetic energy of the projectile, excitation energy, or energy above the barrier."""
        return self._c.case.energy_MeV

    @property
    def spin(self) -> float:
        """Angular momentum of the compound nucleus (hbar)."""
        return self._c.case.spin

    @property
    def description(self) -> str:
        """'U-235 + n 2.53e-08 MeV', as the command line describes the case."""
        return self._c.case.description

    @property
    def parameters(self) -> Dict[str, Tuple[float, float]]:
        """The model parameters changed for the calculation: {name: (value, built-in value)}."""
        return dict(self._parameters)

    @property
    def excitation_energy(self) -> float:
        """Excitation energy of the compound nucleus (MeV)."""
        return self._c.excitation_energy

    @property
    def fission_barrier(self) -> float:
        """Fission barrier of the compound nucleus (MeV)."""
        return self._c.fission_barrier

    @property
    def energy_above_barrier(self) -> float:
        """Excitation energy above the fission barrier (MeV)."""
        return self._c.energy_above_barrier

    @property
    def separation_energy(self) -> float:
        """Separation energy of the projectile from the compound nucleus (MeV); 0 without projectile."""
        return self._c.separation_energy

    @property
    def total_before_normalisation(self) -> float:
        """The total of the nuclide yields the calculation printed before normalising (near 2)."""
        return self._c.total_before_normalisation

    @property
    def cells_above_threshold(self) -> int:
        """Channel-nuclide cells with a yield above 1e-7 (the calculation's N_cases)."""
        return self._c.cells_above_threshold

    @property
    def diagnostics(self) -> str:
        """What the calculation printed (its result lines and any warnings)."""
        return self._c.diagnostics

    @property
    def warnings(self) -> List[str]:
        """What the model said of the case, one line each (a mass of the compound nucleus that the
        liquid drop replaced, say): the command line's warnings.  calculate() also issues each as a
        ModelWarning."""
        return list(self._c.warnings)

    # ---- Channels and yields before prompt-neutron emission ----

    @cached_property
    def channels(self) -> Dict[str, np.ndarray]:
        """The seven fission channels, arrays indexed by channel: barrier (MeV above the ground
        state), energy_above_barrier (MeV), yield (share of fission), position (mass number of the
        shell fragment; of the light fragment in channel 4) and mass_width (u)."""
        return {name: _frozen(values) for name, values in self._c.channels().items()}

    @cached_property
    def mass_yields(self) -> MassYields:
        """Pre-neutron mass yields Y(A), A = 0..A_CN, summed and per channel."""
        Y = _frozen(self._c.mass_yields())
        return MassYields(_frozen(np.arange(len(Y))), Y, _frozen(self._c.channel_mass_yields()))

    @cached_property
    def element_yields(self) -> ElementYields:
        """Pre-neutron element yields Y(Z), Z = 0..Z_CN, summed and per channel."""
        Y = _frozen(self._c.element_yields())
        return ElementYields(_frozen(np.arange(len(Y))), Y, _frozen(self._c.channel_element_yields()))

    @cached_property
    def nuclide_yields(self) -> NuclideYields:
        """Pre-neutron independent yields Y(N, Z), summed and per channel."""
        N_low, N_high, Z_low, Z_high = self._c.box()
        return NuclideYields(_frozen(np.arange(N_low, N_high + 1)), _frozen(np.arange(Z_low, Z_high + 1)),
                             _frozen(self._c.nuclide_yields()), _frozen(self._c.channel_nuclide_yields()))

    @cached_property
    def fragment_excitation(self) -> np.ndarray:
        """Excitation energy at scission of each nuclide of nuclide_yields (MeV), [N, Z], averaged
        over the channels with their yields as weights; per channel in fragment_excitation_by_channel."""
        return _frozen(self._c.mean_excitation())

    @cached_property
    def fragment_excitation_by_channel(self) -> np.ndarray:
        """Excitation energy at scission (MeV), [channel, N, Z]."""
        return _frozen(self._c.channel_excitation())

    @cached_property
    def fragment_rms_spin(self) -> np.ndarray:
        """Root-mean-square angular momentum of each nuclide (hbar), [N, Z], yield-weighted over the channels."""
        return _frozen(self._c.rms_spin())

    @cached_property
    def fragment_rms_spin_by_channel(self) -> np.ndarray:
        """Root-mean-square angular momentum (hbar), [channel, N, Z]."""
        return _frozen(self._c.channel_spin())

    # ---- After prompt-neutron emission ----

    @cached_property
    def post_neutron(self) -> Optional[PostNeutron]:
        """The prompt neutrons and the yields after them; None when calculated with prompt_neutrons=False."""
        if not self._c.has_neutrons:
            return None
        return PostNeutron(self._c, [(name, v, b) for name, (v, b) in self._parameters.items()])

    @cached_property
    def isomers(self) -> Optional[Isomers]:
        """The post-neutron products by ground state and isomer, and their beta decay (cumulative and
        chain yields, delayed neutrons); None unless calculated with isomers=True."""
        return Isomers(self._c) if self._c.has_isomers else None

    @cached_property
    def ternary_particles(self) -> Dict[str, Tuple[float, float]]:
        """The light charged particles of ternary fission, {"H3": (yield per fission, mean kinetic
        energy in MeV), "He4": ..., ...}: 1H, 2H, 3H, 4He, 6He and 8He from systematics, combined
        over the chances where the case has them.  They are a third body beside the two
        fragments: no yield here is in any binary yield or sum of 2.  The command line's table
        "ternary_particles"; empty without prompt neutrons."""
        symbols = {1: "H", 2: "He"}
        for table in self._c.report_tables():
            if table["name"] == "ternary_particles":
                return {f"{symbols[int(k[0])]}{int(k[2])}": (float(v[0]), float(v[1]))
                        for k, v in zip(table["key_values"], table["values"])}
        return {}

    # ---- Other forms ----

    def as_chain_yields(self, post_neutron: Optional[bool] = None, min_yield: float = SMALLEST_CHAIN_YIELD,
                        cumulative: bool = False) -> Dict[str, float]:
        """The yields as a depletion chain takes them: {product: yield per fission}.

        Products are named as depletion codes write them ("Xe135", and
        "Xe135_m1" for the isomers of a result calculated with
        isomers=True), those with a yield of min_yield and more, in the
        order of Z, then A (then the state): by default the products an
        ENDF-6 file of the result lists (1e-12 per fission and more, about
        900 products at U-235 + thermal n, as evaluated files list them);
        min_yield=0 gives every yield above 0.  The independent yields sum
        to 2 (those left out by default add less than 1e-9).
        post_neutron: None takes the yields after prompt-neutron emission
        when the result has them and the fragment yields otherwise; True
        insists on the former, False takes the latter (ground states only:
        the isomers are of the post-neutron products).  cumulative: the
        cumulative yields after all decays instead (needs isomers=True).
        """
        from ._tables import chain_mapping
        if post_neutron is None:
            post_neutron = self.post_neutron is not None
        if post_neutron and self.post_neutron is None:
            raise _core.InputError("the result has no prompt neutrons (calculated with prompt_neutrons=False)")
        if cumulative and (self.isomers is None or not post_neutron):
            raise _core.InputError("cumulative yields are those of a result calculated with isomers=True, "
                                   "after the prompt neutrons")
        if post_neutron and self.isomers is not None:
            return self.isomers.as_chain_yields(cumulative, min_yield)
        post = self.post_neutron
        yields = post.nuclide_yields if post_neutron and post is not None else self.nuclide_yields
        return chain_mapping(yields, min_yield)

    def to_pandas(self, table: Optional[str] = None, long: bool = False):
        """The results as pandas DataFrames, with units in the column names.

        The command line's tables (fission-yields-explore --format json)
        with every yield above 0.  Without `table`, a dict of them by name:
        "summary", "channels", "mass_yields", "element_yields",
        "nuclide_yields" (the single calculation, before prompt-neutron
        emission); with the neutrons "prompt_neutrons",
        "post_neutron_mass_yields", "neutrons_by_mass",
        "neutron_multiplicity", "post_neutron_nuclide_yields",
        "fragment_neutrons", "ternary_particles", and for a target struck
        by a projectile with chances "fission_chances" and the "combined_*"
        tables; with isomers=True
        "isomeric_yields", "isomeric_ratios", "cumulative_yields",
        "chain_yields" and "decay_summary".  With `table`, that
        one DataFrame.  Columns are "quantity [unit]", per channel
        "quantity ch3 [unit]"; the keys (channel, Z, N, A, FPS, nu) are the
        index; frame.attrs["title"] says what the numbers are.

        long=True: one DataFrame in the long form of the command line's
        CSV instead, a row per value: table, quantity, channel, Z, N, A,
        FPS, nu (missing where they do not apply), value and unit; with
        `table`, that table's rows.
        """
        from ._tables import long_frame, result_frames
        if long:
            return long_frame(self, table)
        frames = result_frames(self)
        if table is None:
            return frames
        if table not in frames:
            raise _core.InputError(f"no table {table!r}; the tables are {', '.join(frames)}")
        return frames[table]

    def __repr__(self):
        return f"<fission_yields.Result {self.description}, compound {self.compound}>"
