/*
 * Turns resource names into file paths, reads whole files and settles the writable folder. A read
 * by name resolves the path under the lock and then reads the file without it, so a slow read does
 * not hold up other threads. The mutex guards the root, the search paths and the writable path,
 * which is why the getters return copies. Failures come back as false or an empty string.
 */
#include "engine/files/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/ApplicationInfo.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace ze {

namespace {

bool isRegularFile(const std::string& path)
{
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string joinPath(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// A variable that is unset or empty falls through to the next choice. For the id "app",
// XDG_DATA_HOME=/data gives /data/app/, HOME=/home/u alone gives /home/u/.local/share/app/, and
// neither gives ./.local/share/app/.
std::string defaultWritablePath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg)
        return joinPath(xdg, ApplicationInfo::id() + "/");
    const char* home = std::getenv("HOME");
    return joinPath(home && *home ? home : ".", ".local/share/" + ApplicationInfo::id() + "/");
}

}  // namespace

FileUtils* FileUtils::getInstance()
{
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() : m_resourceRoot(".") {}

void FileUtils::setResourceRoot(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceRoot = directory.empty() ? "." : directory;
}

std::string FileUtils::getResourceRoot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resourceRoot;
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), path);
    else
        m_searchPaths.push_back(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths = paths;
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

// The caller must hold m_mutex; it is not recursive, so nothing here may call a method that locks
// it. With root "res" and search paths "hd" and "/mods", the name "a.png" is tried as
// res/hd/a.png, /mods/a.png and res/a.png. A directory of that name does not count as a match.
std::string FileUtils::resolveLocked(const std::string& name) const
{
    if (name.empty())
        return {};
    if (name.front() == '/')
        return isRegularFile(name) ? name : std::string();
    for (const std::string& searchPath : m_searchPaths) {
        std::string base = !searchPath.empty() && searchPath.front() == '/' ? searchPath : joinPath(m_resourceRoot, searchPath);
        std::string candidate = joinPath(base, name);
        if (isRegularFile(candidate))
            return candidate;
    }
    std::string candidate = joinPath(m_resourceRoot, name);
    return isRegularFile(candidate) ? candidate : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return resolveLocked(name);
}

bool FileUtils::readFile(const std::string& path, std::vector<uint8_t>& out)
{
    out.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    // fread() returns 0 both at the end of the file and on an error, and ferror() tells them
    // apart. After an error, out may hold a partial read, which getContents() clears.
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool FileUtils::getContents(const std::string& name, std::vector<uint8_t>& out) const
{
    std::string path = fullPathForFilename(name);
    if (path.empty() || !readFile(path, out)) {
        out.clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    std::vector<uint8_t> bytes;
    if (!getContents(name, bytes))
        return {};
    return std::string(bytes.begin(), bytes.end());
}

std::string FileUtils::getWritablePath() const
{
    std::string path;
    {
        // The lock covers just the copy, so the directory work below runs without it.
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_writablePath;
    }
    // Settled on first use, not at construction, so that the application has named itself.
    if (path.empty())
        path = defaultWritablePath();
    // A failure is logged but the path is still returned, so callers must be ready for writes
    // below it to fail.
    if (!createDirectories(path))
        log("FileUtils: cannot create the writable folder %s", path.c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty string is stored as it is and brings back the default folder.
    m_writablePath = directory.empty() || directory.back() == '/' ? directory : directory + "/";
}

bool FileUtils::createDirectories(const std::string& path)
{
    std::error_code ec;
    // The return value is no measure of success, since it is false when the folder already exists;
    // the check below asks for the result instead.
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

}  // namespace ze
