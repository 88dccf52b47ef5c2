# Runs the same cases in one process and on two MPI ranks and fails unless
# the files are the same, byte for byte: one JSON document of the run, and
# one CSV file per case.  A case without result (Fe-56) is among them.
# Usage: cmake -DEXPLORE=program -DMPIEXEC=mpirun -DWORK=folder -P compare_mpi_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(cases --compound U-236,Fe-56,Pu-240 --excitation 6,7)

function(run name)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} ended with status ${status}: ${errors}")
  endif()
endfunction()

run("one process, json" ${EXPLORE} ${cases} --jobs 1 --format json -o ${WORK}/one.json)
run("two ranks, json" ${MPIEXEC} --allow-run-as-root --oversubscribe -np 2
    ${EXPLORE} ${cases} --jobs 2 --format json -o ${WORK}/two.json)
run("one process, csv" ${EXPLORE} ${cases} --jobs 1 --format csv --output-dir ${WORK}/one)
run("two ranks, csv" ${MPIEXEC} --allow-run-as-root --oversubscribe -np 2
    ${EXPLORE} ${cases} --jobs 1 --format csv --output-dir ${WORK}/two)

run("json comparison" ${CMAKE_COMMAND} -E compare_files ${WORK}/one.json ${WORK}/two.json)
file(GLOB files RELATIVE ${WORK}/one ${WORK}/one/*.csv)
list(LENGTH files count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "expected 6 case files, found ${count}: ${files}")
endif()
foreach(f IN LISTS files)
  run("comparison of ${f}" ${CMAKE_COMMAND} -E compare_files ${WORK}/one/${f} ${WORK}/two/${f})
endforeach()
file(GLOB two_files RELATIVE ${WORK}/two ${WORK}/two/*)
if(NOT two_files STREQUAL files)
  message(FATAL_ERROR "the ranks wrote other files: ${two_files}")
endif()

# ENDF-6 files are joined from the cases' yields, which the ranks send:
# the binary products, the ternary particles and the isomers of each energy.
set(library --target U-235 --neutron 0.0253eV,0.5MeV,14MeV)
run("one process, endf6" ${EXPLORE} ${library} --jobs 1 --format endf6 -o ${WORK}/one_library.endf)
run("two ranks, endf6" ${MPIEXEC} --allow-run-as-root --oversubscribe -np 2
    ${EXPLORE} ${library} --jobs 1 --format endf6 -o ${WORK}/two_library.endf)
run("comparison of library.endf" ${CMAKE_COMMAND} -E compare_files ${WORK}/one_library.endf ${WORK}/two_library.endf)

# With --samples the pieces of the cases (central, samples, sensitivity
# steps) are spread over the ranks: the same ENDF-6 file with its DY, the
# same uncertainty tables and the same covariances and sensitivities.
set(sampled --target U-235 --neutron 0.0253eV,14MeV --samples 12 --seed 3 --first-chance-only)
run("one process, sampled" ${EXPLORE} ${sampled} --jobs 1 --format endf6 -o ${WORK}/one_sampled.endf
    --covariances ${WORK}/one_cov.csv --sensitivities ${WORK}/one_sens.csv)
run("two ranks, sampled" ${MPIEXEC} --allow-run-as-root --oversubscribe -np 2
    ${EXPLORE} ${sampled} --jobs 2 --format endf6 -o ${WORK}/two_sampled.endf
    --covariances ${WORK}/two_cov.csv --sensitivities ${WORK}/two_sens.csv)
run("one process, sampled json" ${EXPLORE} ${sampled} --jobs 1 --format json -o ${WORK}/one_sampled.json)
run("two ranks, sampled json" ${MPIEXEC} --allow-run-as-root --oversubscribe -np 2
    ${EXPLORE} ${sampled} --jobs 1 --format json -o ${WORK}/two_sampled.json)
foreach(f IN ITEMS sampled.endf cov.csv sens.csv sampled.json)
  run("comparison of ${f}" ${CMAKE_COMMAND} -E compare_files ${WORK}/one_${f} ${WORK}/two_${f})
endforeach()
