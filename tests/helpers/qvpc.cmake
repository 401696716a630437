# QvPC next to the runner, so that the tests start it as the builder does.
list(APPEND MW_RUNNER_PROGRAMS QvPC)
