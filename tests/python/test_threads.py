"""Calculations release the interpreter's lock, run side by side on Python
threads with the results of one by one, and model parameters changed by one
call never reach another.  (How much faster two threads are is measured by
bench/python_threads_benchmark.py, not here.)"""

import threading

import fission_yields as fy
from same_results import assert_same_result

CASES = [dict(target="U-235", neutron="0.0253eV"), dict(compound="U-236", excitation=7.5, spin=3),
         dict(target="Pu-239", neutron="1MeV"), dict(compound="Cf-252", spontaneous=True)]


def in_threads(calls):
    """Runs every call on a thread of its own, all at once; their results in order."""
    results = [None] * len(calls)
    start = threading.Barrier(len(calls))

    def run(i):
        start.wait()
        results[i] = calls[i]()

    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(calls))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return results


def test_the_interpreter_runs_during_a_calculation():
    # With the lock held for the call, this thread could not count at all
    # until the calculations were done.
    worker = threading.Thread(target=fy.calculate_many, args=(CASES * 2,), kwargs=dict(jobs=1))
    steps = 0
    worker.start()
    while worker.is_alive():
        steps += 1
    worker.join()
    assert steps > 1000


def test_threads_at_once_give_the_results_of_one_by_one():
    alone = [fy.calculate(**c) for c in CASES]
    together = in_threads([lambda c=c: fy.calculate(**c) for c in CASES])
    for a, b in zip(alone, together):
        assert_same_result(a, b)


def test_changed_parameters_stay_with_their_call():
    changed = {"P_Shell_Depth_1": -2.0}
    alone_changed = fy.calculate(**CASES[0], parameters=changed)
    alone_built_in = fy.calculate(**CASES[0])
    calls = [lambda: fy.calculate(**CASES[0], parameters=changed), lambda: fy.calculate(**CASES[0]),
             lambda: fy.calculate_many([CASES[0]] * 3, jobs=3, parameters=changed), lambda: fy.calculate(**CASES[0])]
    with_changes, built_in, many, built_in_again = in_threads(calls * 1)
    assert_same_result(with_changes, alone_changed)
    for r in many:
        assert_same_result(r, alone_changed)
    assert_same_result(built_in, alone_built_in)
    assert_same_result(built_in_again, alone_built_in)
    assert with_changes.parameters == {"P_Shell_Depth_1": (-2.0, fy.model_parameters()["P_Shell_Depth_1"])}
    assert built_in.parameters == {}


def test_parameters_are_back_at_their_built_in_values_after_a_refused_call():
    before = fy.model_parameters()
    try:
        fy.calculate(compound="Fe-56", excitation=5, parameters={"P_Curv_1": 3.0})
    except fy.CalculationError:
        pass
    assert fy.model_parameters() == before
