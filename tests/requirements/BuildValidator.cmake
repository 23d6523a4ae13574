# cmake -DROBINX_DIR=... -DOUT=... -P BuildValidator.cmake
# Builds the RobinX validator into OUT with the RobinX folder's build-validator, once.
# A missing folder or missing Boost headers are no failure: the tests that need the
# validator then skip and say why.
if(NOT EXISTS "${ROBINX_DIR}/build-validator")
    message(STATUS "No RobinX folder at ${ROBINX_DIR} (set ROTAMOND_ROBINX_DIR): "
                   "the tests that need the validator skip")
    return()
endif()
if(NOT EXISTS /usr/include/boost/config.hpp)
    message(STATUS "Boost's headers are missing (libboost-dev): the tests that need the "
                   "validator skip")
    return()
endif()
execute_process(COMMAND "${ROBINX_DIR}/build-validator" "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "build-validator failed (${status})")
endif()
