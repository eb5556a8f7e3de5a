# The wrapper that every run of a test program goes through fails a run that ended before the test
# framework's normal end, which removes the marker, even with status 0; a run to the end keeps its
# own status. No marker is left behind either way.
#   cmake -DWRAPPER=<run-to-the-end.sh> -DSCRATCH=<scratch folder> -P <this>
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

function(expect script status said why)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${SCRATCH} ${WRAPPER} sh -c "${script}"
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
    if(NOT result STREQUAL status)
        message(SEND_ERROR "${why}: status ${result}, not ${status} (${errors})")
    endif()
    if(NOT errors MATCHES "${said}")
        message(SEND_ERROR "${why}: the wrapper said \"${errors}\"")
    endif()
    file(GLOB left ${SCRATCH}/*)
    if(left)
        message(SEND_ERROR "${why}: left ${left}")
    endif()
endfunction()

set(early "^sh ended before its last test had run")
expect("exit 0" 1 "${early} \\(status 0\\)" "a program that ends early with status 0 fails")
expect("exit 4" 4 "${early} \\(status 4\\)" "one that ends early with a failure keeps its status")
expect("rm \"$TEST_PREMATURE_EXIT_FILE\"" 0 "^$" "one that runs to its end passes")
expect("rm \"$TEST_PREMATURE_EXIT_FILE\"; exit 3" 3 "^$" "one that runs to its end keeps its status")
file(REMOVE_RECURSE ${SCRATCH})
