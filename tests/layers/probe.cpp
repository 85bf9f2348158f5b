// Compiled once for each case in CMakeLists.txt, against a library that must
// not see ORVENDAL_PROBE_HEADER: the build is expected to refuse it.
#include ORVENDAL_PROBE_HEADER
