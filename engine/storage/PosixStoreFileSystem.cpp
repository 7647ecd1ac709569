/*
 * Carries out the settings store's file steps with POSIX calls and reports failures as plain
 * results. Each operation that opens a file closes it again, so no state is kept between calls.
 * Writing and renaming do not force anything to the disk by themselves: the caller follows them
 * with syncFile for the data and syncDirectory for the folder's entries.
 */
#include "engine/storage/PosixStoreFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ze {

namespace {

// fsync on a fresh descriptor; Linux flushes the file's data whichever descriptor wrote it.
bool syncPath(const std::string& path, int flags)
{
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when fsync has failed.
    return ::close(fd) == 0 && ok;
}

}  // namespace

StoreFileSystem::ReadResult PosixStoreFileSystem::readFile(const std::string& path, size_t limit, std::string& out)
{
    out.clear();
    // Without O_NONBLOCK opening a pipe waits for a writer that may never come.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat info;
    ReadResult result = ReadResult::Read;
    // Asking the open descriptor, not the path, means the file checked is the file read, even if
    // the path is renamed meanwhile. A size equal to limit is accepted.
    if (::fstat(fd, &info) != 0)
        result = ReadResult::Failed;
    else if (!S_ISREG(info.st_mode))
        result = ReadResult::NotRegular;
    else if (static_cast<unsigned long long>(info.st_size) > limit)
        result = ReadResult::TooLarge;
    char buffer[16384];
    while (result == ReadResult::Read) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
            // The file may grow while it is read.
            if (out.size() > limit)
                result = ReadResult::TooLarge;
        } else if (n == 0) {
            // End of file is the only way out of the loop with the result still Read.
            break;
        } else if (errno != EINTR) {
            // A read interrupted by a signal (EINTR) is simply tried again.
            result = ReadResult::Failed;
        }
    }
    ::close(fd);
    // A partial text is dropped, so out holds data only when the result is Read.
    if (result != ReadResult::Read)
        out.clear();
    return result;
}

bool PosixStoreFileSystem::exists(const std::string& path)
{
    struct stat info;
    // True for folders too, and false whenever stat fails, not just when the path is missing.
    return ::stat(path.c_str(), &info) == 0;
}

bool PosixStoreFileSystem::writeFile(const std::string& path, const std::string& data)
{
    // A pipe in the file's place fails at once (no reader) instead of blocking the game.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        // write may take only part of the data. If 4096 of 10000 bytes are taken, the next round
        // offers the remaining 5904.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            ok = false;
            break;
        }
    }
    return ::close(fd) == 0 && ok;
}

bool PosixStoreFileSystem::syncFile(const std::string& path)
{
    return syncPath(path, O_RDONLY);
}

bool PosixStoreFileSystem::renameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixStoreFileSystem::removeFile(const std::string& path)
{
    // A file that is already gone counts as removed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool PosixStoreFileSystem::syncDirectory(const std::string& directory)
{
    // An empty name means the current folder; O_DIRECTORY makes open fail on anything that is not
    // a folder.
    return syncPath(directory.empty() ? "." : directory, O_RDONLY | O_DIRECTORY);
}

}  // namespace ze
