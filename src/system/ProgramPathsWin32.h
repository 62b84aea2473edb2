// Where the program's own files are: its executable, the folder beside it, and the application
// profile in the user's application-data folder.
#pragma once

#include <string>

namespace tessaly {

// The full path of the program's own file.
std::string ProgramPath();

// The folder of the program's own file, with its trailing separator.
std::string ProgramFolder();

// The application profile: the INI file, named after the program, that keeps the show-once
// switches. It lives in the user's application-data folder, which a normal user may write.
std::string ApplicationProfilePath();

} // namespace tessaly
