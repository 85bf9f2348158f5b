// Linked into every test executable: before main runs, the settings, state,
// runtime and temporary folders are pointed at the test's own folder in the
// build tree. ctest sets the same values; this holds them when a test is
// started by hand too, so no test run ever reads or writes the user's own
// settings file or leaves a recovery copy among the user's files.
#include <cstdlib>
#include <string>

namespace {

const bool g_isolated = [] {
    const char *home = ORVENDAL_TEST_HOME;
    const auto put = [home](const char *name, const char *below) {
        std::string value = std::string(home) + below;
        setenv(name, value.c_str(), 1);
    };
    put("XDG_CONFIG_HOME", "");
    put("XDG_STATE_HOME", "/state");
    put("XDG_RUNTIME_DIR", "/runtime");
    put("TMPDIR", "/tmp");
    put("HOME", "/home");
    return true;
}();

} // namespace
