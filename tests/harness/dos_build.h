// The dos preset's build, which the DOSBox tests run and the DOS zip and FreeDOS package tests
// look into (DAYSTEP_DOS_BUILD): its programs by their DOS names, and its test programs (the DOS
// test runner, the screen tools, the layer's fixtures) with their link files beside them.
#pragma once

#include <string>

namespace harness {

inline const std::string dos_build = DAYSTEP_DOS_BUILD;
inline const std::string dos_bin = dos_build + "/bin/";
inline const std::string dos_fixtures = dos_build + "/" DAYSTEP_FIXTURES_FOLDER "/";
inline const std::string dos_runner = dos_fixtures + "RUNNER.EXE";

// NAME.EXE of the build's programs ("DAYS32") and of its test programs ("PDIVIDE").
inline std::string dos_program(const std::string& dos_name) { return dos_bin + dos_name + ".EXE"; }
inline std::string dos_fixture(const std::string& dos_name) { return dos_fixtures + dos_name + ".EXE"; }

}  // namespace harness
