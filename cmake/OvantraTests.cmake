# The test programs' discovery, with the long sweeps labelled "slow": `ctest --preset quick`
# (ctest -LE slow) leaves them out for a quick local run, while CI runs everything.
#
#   ovantra_discover_tests(<target> [TEST_PREFIX <prefix>] [SLOW <gtest pattern>...])
#
# Each slow pattern is a GoogleTest filter pattern ("Suite.Name", "Suite.*"). The program is
# listed twice, once for the slow tests and once for the others, so that every test is found
# exactly once whatever the patterns match.
function(ovantra_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX" "SLOW")
  if(NOT arg_SLOW)
    gtest_discover_tests(${target} TEST_PREFIX "${arg_TEST_PREFIX}")
    return()
  endif()
  list(JOIN arg_SLOW ":" slow)
  gtest_discover_tests(${target} TEST_PREFIX "${arg_TEST_PREFIX}" TEST_FILTER "${slow}"
                       PROPERTIES LABELS slow)
  gtest_discover_tests(${target} TEST_PREFIX "${arg_TEST_PREFIX}" TEST_FILTER "-${slow}")
endfunction()
