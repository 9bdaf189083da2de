// The embedded repository database of a profile: where its file lies, the
// checks made before anything connects to it, and its creation on first use.
#pragma once

#include <string>

namespace tlyapp {

constexpr int kDefaultLockTimeout = 30;

// The default database file: <user data folder>/tallymatch/tallymatch.db,
// the user data folder being $XDG_DATA_HOME, else $HOME/.local/share; empty
// when neither is set.
std::string DefaultDatabaseFile();
// The current profile's embedded repository: the file of the profile's name
// in the user's data folder, whatever path the profile recorded (a profile
// copied from another keeps to its own file).
std::string ProfileDatabaseFile();
// Whether a start finds the repository file still to be made: no file there,
// or an empty one.
bool IsRepositoryToBeMade(const std::string& file);
// Why the user's own folders for the profile and the repository cannot be
// found (neither HOME nor the XDG variable set); empty when they can.
std::string MissingUserFolders();
// Reports a failure of the start-up through the message hub.
void Fail(const std::string& text, const char* caption);
// Gives a new embedded database the repository's tables and level; `replace`
// when the target is an empty file that the new one takes the place of.
int CreateEmbeddedRepository(const std::string& file, bool replace);
// Checks the file before anything connects to it: 0 when it can be opened or
// made; `created` says that the repository is still to be made.
int CheckDatabaseFile(const std::string& file, bool& created);
// Waits at most `timeout` seconds for a lock another process holds.
int WaitUntilReadable(const std::string& file, int timeout);
// All of the above in order: the file name is checked, the repository made
// when missing (`created` then set) and the file readable. 0 or -1 (reported).
int PrepareEmbeddedRepository(const std::string& file, int lockTimeout, bool& created);
// Brings the repository of an existing database file up to the program's
// level by the update steps of the Sql folder: 0 (done, or nothing to do) or
// -1 (reported).
int UpdateEmbeddedRepository(const std::string& file, int lockTimeout);
// The same for the repository of the current profile: the data source it
// names as its repository, or else its embedded database `file`.
int UpdateProfileRepository(const std::string& file, int lockTimeout);

}  // namespace tlyapp
