#pragma once

#include <zolt/app/ConversionRun.h>
#include <zolt/platform/Files.h>

#include <functional>
#include <string>
#include <vector>

namespace zolt {

// Neither the backup nor the new file can be made in a folder that gives this error: to the
// user that is the backup failing, as it fails first where the old file is renamed before
// anything is written.
bool FolderRefusesNewFiles(int error);

// Gives `target` the new content `pieces` and keeps its old file as `backup`, so that the name
// holds the complete old or the complete new file at every moment. The new file is written
// completely beside the name and flushed first (vcl::SafeFileWriter), with the owner, group,
// attributes and permissions of the old one as far as the process may set them (a note says
// what it could not). Then the backup becomes a second name of the old file and the new file takes
// the name in one rename. Where the file system has no second names, the old file is renamed
// to the backup instead and renamed back if the new file cannot take the name; the name is
// missing only between those two renames. The caller holds the conversion lock on the old file
// and has checked that `backup` is free. Notes on files left behind go to `notes`.
// `beforeBackup` is called once the new file is complete, as the backup is made.
ConversionOutcome ReplaceKeepingBackup(vcl::FileServices& files, const std::string& target,
                                       const std::string& backup, vcl::WriteBuffers pieces,
                                       std::vector<std::string>& notes,
                                       const std::function<void()>& beforeBackup);

} // namespace zolt
