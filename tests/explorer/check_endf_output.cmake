# Writes ENDF-6 files with the built program (a neutron-induced file at two
# energies, one with multiple-chance fission, the same with isomers and cumulative
# yields (--isomers), a spontaneous-fission one, and proton- and photo-induced
# ones, protons competing in the chances of the first)
# and runs the strict, independent layout check on them.
# Needs -DEXPLORE=... -DPYTHON=... -DCHECKER=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}${err}")
  endif()
endfunction()

run(${EXPLORE} --target U-235 --neutron 0.0253eV,14MeV --format endf6 -o ${WORK}/U-235_n.endf)
run(${EXPLORE} --compound Cf-252 --spontaneous --format endf6 --output-dir ${WORK}/sf)
run(${EXPLORE} --target U-235 --neutron 0.0253eV,14MeV --isomers --format endf6 -o ${WORK}/U-235_n_isomers.endf)
run(${EXPLORE} --target U-238 --proton 12MeV,45MeV --format endf6 -o ${WORK}/U-238_p.endf)
run(${EXPLORE} --target Th-232 --photon 11MeV --format endf6 --output-dir ${WORK}/photon)
run(${PYTHON} ${CHECKER} ${WORK}/U-235_n.endf ${WORK}/sf/Cf-252_sf.endf ${WORK}/U-235_n_isomers.endf
    ${WORK}/U-238_p.endf ${WORK}/photon/Th-232_g.endf)
