# A second configure of a build folder keeps the knowledge files the user edited there and brings
# the others up to the shipped ones.
#   cmake -DSOURCE=<source tree> -DBUILD=<scratch build folder> -DGENERATOR=<generator> -P <this>
set(shipped ${SOURCE}/resources/knowledge)
set(stamps ${BUILD}/CMakeFiles/shipped)
file(REMOVE_RECURSE ${BUILD})

function(configure)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR} -DZEP_TESTS=OFF
                            -DZEP_BENCH=OFF
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 240)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "configure failed (${result}): ${errors}")
    endif()
endfunction()

function(expect_text file expected why)
    if(NOT EXISTS ${file})
        message(SEND_ERROR "${file} is missing: ${why}")
        return()
    endif()
    file(READ ${file} text)
    if(NOT text STREQUAL expected)
        message(SEND_ERROR "${file} is not as expected: ${why}")
    endif()
endfunction()

function(expect_shipped name why)
    file(READ ${shipped}/${name} text)
    expect_text(${BUILD}/${name} "${text}" "${why}")
endfunction()

configure()
expect_shipped(PATTERN.DB "the first configure lays every shipped file")

# An entry the user added in the Knowledge Base editor.
file(APPEND ${BUILD}/PATTERN.DB "DmPsGMPs007|\r\n")
file(READ ${BUILD}/PATTERN.DB edited)
# A file still as an older version shipped it, and one the user removed.
file(WRITE ${BUILD}/RESOLUT.DB "0|\r\n")
file(WRITE ${stamps}/RESOLUT.DB "0|\r\n")
file(REMOVE ${BUILD}/NOTE.DB)
# A build folder from before the shipped copies were kept: an edited file there is the user's.
file(REMOVE ${stamps}/TIMECHT.DB ${stamps}/RESTIME.DB)
file(APPEND ${BUILD}/TIMECHT.DB "x")
file(READ ${BUILD}/TIMECHT.DB timechart)

configure()
expect_text(${BUILD}/PATTERN.DB "${edited}" "an edited file is kept")
expect_text(${BUILD}/TIMECHT.DB "${timechart}" "a file unlike the shipped one, of no known shipping, is kept")
expect_shipped(RESOLUT.DB "a file as shipped before is brought up to the shipped one")
expect_shipped(NOTE.DB "a missing file is laid again")
expect_shipped(RESTIME.DB "an unedited file stays the shipped one")

# Once the stamps are there again, the unedited file follows the next shipping.
file(WRITE ${BUILD}/RESTIME.DB "0|\r\n")
file(WRITE ${stamps}/RESTIME.DB "0|\r\n")
configure()
expect_shipped(RESTIME.DB "an unedited file follows the shipped one")
expect_text(${BUILD}/PATTERN.DB "${edited}" "an edited file is kept at every configure")
file(REMOVE_RECURSE ${BUILD})
