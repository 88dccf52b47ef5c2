"""Whether two results are the same, bit for bit: every array and number
they hand out, before and after prompt-neutron emission."""

import numpy as np


def _same_arrays(a, b, what):
    a, b = np.asarray(a), np.asarray(b)
    assert a.shape == b.shape, what
    # Byte for byte: equal values and the same zeros' signs and NaN bits.
    assert a.tobytes() == b.tobytes(), what


def _same_tuple(a, b, what):
    for i, (x, y) in enumerate(zip(a, b)):
        if x is None or y is None:
            assert x is None and y is None, f"{what}[{i}]"
        else:
            _same_arrays(x, y, f"{what}[{i}]")


def assert_same_result(a, b):
    assert a.description == b.description
    for name in ("excitation_energy", "fission_barrier", "energy_above_barrier", "separation_energy",
                 "total_before_normalisation", "cells_above_threshold", "diagnostics", "parameters"):
        assert getattr(a, name) == getattr(b, name), name
    for name in ("mass_yields", "element_yields", "nuclide_yields"):
        _same_tuple(getattr(a, name), getattr(b, name), name)
    for name in ("fragment_excitation_by_channel", "fragment_rms_spin_by_channel"):
        _same_arrays(getattr(a, name), getattr(b, name), name)
    for name, values in a.channels.items():
        _same_arrays(values, b.channels[name], name)
    assert (a.post_neutron is None) == (b.post_neutron is None)
    if a.post_neutron is None:
        return
    p, q = a.post_neutron, b.post_neutron
    assert p.multi_chance == q.multi_chance
    _same_tuple(p.nuclide_yields, q.nuclide_yields, "post-neutron nuclide yields")
    _same_tuple(p.nu_by_mass, q.nu_by_mass, "nu-bar(A)")
    _same_arrays(p.multiplicity, q.multiplicity, "P(nu)")
    for name in ("nu_bar", "prompt_neutrons", "pre_fission_neutrons", "mean_neutron_energy"):
        assert np.float64(getattr(p, name)).tobytes() == np.float64(getattr(q, name)).tobytes(), name
    assert [c[:3] for c in p.chances] == [c[:3] for c in q.chances]
    assert (a.isomers is None) == (b.isomers is None)
    if a.isomers is None:
        return
    for name in ("independent", "cumulative", "products"):
        for column, values in getattr(a.isomers, name).items():
            _same_arrays(values, getattr(b.isomers, name)[column], f"isomers.{name}.{column}")
    _same_tuple(a.isomers.chain_yields, b.isomers.chain_yields, "chain yields")
    assert a.isomers.delayed_neutrons == b.isomers.delayed_neutrons
