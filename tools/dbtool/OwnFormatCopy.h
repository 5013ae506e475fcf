// Saving a database's games into a new database of the own format, through
// the database's own Save As; shared by the developer tool and the
// benchmarks.
#pragma once

#include <cstdint>

#include "toolbox/files/Files.h"

class CDatabase;
class CDirectorOwner;

// Copies the undeleted games of `db` (its index loaded) into a new
// own-format database at `spec`, replacing any database there, and closes
// the copy with its index saved; the number of games written, and in
// *skipped (when given) the number of games passed over: damaged records
// and games the format cannot hold, named in the log. A large copy lies in
// a package folder ("<name>.vdb/<name>"). `spec` naming `db`'s own file
// fails with fBsyErr; a copy that cannot be made or is cancelled leaves no
// files and fails.
int32_t SaveAsOwnFormat(CDatabase* db, const FSSpec& spec, CDirectorOwner* owner, int32_t* skipped = nullptr);
