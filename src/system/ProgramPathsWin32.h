// Where the program's own files are: its executable, the folder beside it, and the application
// profile in the user's application-data folder.
// Every path here is UTF-8, as every file name inside the program.
#pragma once

#include <string>

namespace tessaly {

// The full path of the program's own file.
std::string ProgramPath();

// The folder of the program's own file, with its trailing separator.
std::string ProgramFolder();

// The full name of a file named relative to the current folder: the command line names files
// relative to the folder it was given in, and the programs that get the name later work elsewhere.
std::string FullPathOf(const std::string& name);

// The application profile: the INI file, named after the program, that keeps the show-once
// switches. It lives in the user's application-data folder, which a normal user may write.
std::string ApplicationProfilePath();

} // namespace tessaly
