"""calculate_many() on the project's threads gives, in case order, the same
results bit for bit as calculate() of each case alone; a case without a
result is an error naming it."""

import pytest

import fission_yields as fy
from same_results import assert_same_result

CASES = [
    dict(target="U-235", neutron="0.0253eV"),
    dict(compound="U-236", excitation=6.5, spin=2),
    dict(target="U-235", neutron="14MeV"),  # three chances of fission
    dict(compound="Cf-252", spontaneous=True),
    dict(target="Pu-239", neutron="2MeV", spin=2),
]
CLOSED = dict(compound="Fe-56", excitation=5)  # far below every barrier: no channel open


@pytest.mark.parametrize("jobs", [1, 3])
def test_many_equal_one_by_one(jobs):
    many = fy.calculate_many(CASES, jobs=jobs)
    assert len(many) == len(CASES)
    for keywords, result in zip(CASES, many):
        assert_same_result(result, fy.calculate(**keywords))
    assert many[2].post_neutron.multi_chance and len(many[2].post_neutron.chances) == 3


def test_cases_may_be_case_objects_and_options_apply_to_all():
    cases = [fy.case(**keywords) for keywords in CASES[:2]]
    many = fy.calculate_many(cases, jobs=2, prompt_neutrons=False, parameters={"P_Curv_1": 0.5})
    for keywords, result in zip(CASES, many):
        assert result.post_neutron is None
        assert_same_result(result, fy.calculate(**keywords, prompt_neutrons=False, parameters={"P_Curv_1": 0.5}))


def test_a_case_without_result_raises_naming_it():
    with pytest.raises(fy.CaseError) as raised:
        fy.calculate_many([CASES[0], CLOSED, CASES[1]], jobs=2)
    error = raised.value
    assert (error.index, error.case.description) == (1, "Fe-56 E*=5 MeV")
    assert "channel" in error.reason
    assert str(error).startswith("cases[1] (Fe-56 E*=5 MeV): ")


def test_collected_errors_keep_their_place():
    many = fy.calculate_many([CASES[0], CLOSED, CASES[1]], jobs=3, errors="collect")
    assert isinstance(many[1], fy.CaseError) and many[1].index == 1
    assert_same_result(many[0], fy.calculate(**CASES[0]))
    assert_same_result(many[2], fy.calculate(**CASES[1]))


def test_bad_input_is_refused_before_anything_runs():
    with pytest.raises(fy.InputError, match=r"^cases\[1\]: neutron: energy has an unknown unit"):
        fy.calculate_many([CASES[0], dict(target="U-235", neutron="1mev")])
    assert fy.calculate_many([]) == []


def test_each_chance_keeps_its_own_tables():
    # A result holds the first chance's tables once, in the single
    # calculation, and packs every table until it is read: each chance must
    # still give its own calculation's tables, whichever is read first.
    result = fy.calculate(target="U-235", neutron="14MeV")
    chances = result.post_neutron.chances
    later = chances[1].result
    assert later.compound == "U-235" and later.nuclide_yields.Y.sum() == pytest.approx(2, abs=1e-4)
    first = chances[0].result
    assert chances[0].neutrons_before == 0
    assert first.nuclide_yields.Y.tobytes() == result.nuclide_yields.Y.tobytes()
    assert first.nuclide_yields.by_channel.tobytes() == result.nuclide_yields.by_channel.tobytes()
    assert (first.post_neutron.nuclide_yields.Y.tobytes()
            == result.post_neutron.first_chance.nuclide_yields.Y.tobytes())
    assert later.nuclide_yields.Y.tobytes() != result.nuclide_yields.Y.tobytes()
    assert later.post_neutron.nuclide_yields.Y.sum() == pytest.approx(2, abs=1e-4)
