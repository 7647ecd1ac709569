/*
 * Keeps typed settings in memory and saves them as one file with a backup. Loading tries the
 * newest file, then the backup, then starts empty; the getters convert what they find or return
 * the caller's default. Setters and deletion change only m_values, so nothing reaches the disk
 * until flush writes a temporary file and renames it into place. Both load and flush maintain
 * m_fileIntact, by which flush decides whether the present file may become the backup.
 */
#include "engine/storage/UserDefault.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace ze {

namespace {

std::string withSlash(const std::string& directory)
{
    // The result ends with a slash: "save" becomes "save/", and an empty name becomes "./", the
    // current folder.
    if (directory.empty())
        return "./";
    return directory.back() == '/' ? directory : directory + "/";
}

// Numbers convert between the numeric types (a store written by an older build may hold an
// integer where a float is read now); a string never reads as a number, nor a number as a string.
template <typename T>
bool numberOf(const StoreValue& value, T& out)
{
    if (const bool* b = std::get_if<bool>(&value)) {
        out = static_cast<T>(*b ? 1 : 0);
        return true;
    }
    if (const int* i = std::get_if<int>(&value)) {
        out = static_cast<T>(*i);
        return true;
    }
    if (const double* d = std::get_if<double>(&value)) {
        // Converting a double outside the integer range is undefined, so it is refused and the
        // getter returns its default. Read as an int, 3e9 is refused, while 2.9 passes and is cut
        // to 2.
        if constexpr (std::is_integral_v<T>) {
            if (!std::isfinite(*d) || *d < std::numeric_limits<T>::min() || *d > std::numeric_limits<T>::max())
                return false;
        }
        out = static_cast<T>(*d);
        return true;
    }
    return false;
}

}  // namespace

UserDefault* UserDefault::getInstance()
{
    // The writable path is asked for once, at the first call; reload is the way to move to another
    // folder later.
    static UserDefault instance(FileUtils::getInstance()->getWritablePath());
    return &instance;
}

UserDefault::UserDefault(std::string directory, std::shared_ptr<StoreFileSystem> fileSystem)
    : m_directory(withSlash(directory)), m_fileSystem(fileSystem ? std::move(fileSystem) : StoreFileSystem::posix())
{
    // load reads through m_directory and m_fileSystem, so both have to be set by now.
    load();
}

// Changes not yet flushed are lost, since load clears the values first.
void UserDefault::reload(const std::string& directory)
{
    m_directory = withSlash(directory);
    load();
}

void UserDefault::setFileSystem(std::shared_ptr<StoreFileSystem> fileSystem)
{
    // Null selects the real file system. Nothing is loaded here: the values and m_fileIntact stay
    // as they were, and only later reads and writes use the new object.
    m_fileSystem = fileSystem ? std::move(fileSystem) : StoreFileSystem::posix();
}

UserDefault::FileState UserDefault::readStore(const std::string& path, StoreValues& out, std::string& reason)
{
    std::string text;
    switch (m_fileSystem->readFile(path, kMaxFileBytes, text)) {
    case StoreFileSystem::ReadResult::Read:
        break;
    case StoreFileSystem::ReadResult::Missing:
        // Absence is not damage, so no reason is given; load relies on this to recognise a first
        // start.
        return FileState::Missing;
    case StoreFileSystem::ReadResult::NotRegular:
        reason = "it is not a regular file";
        return FileState::Damaged;
    case StoreFileSystem::ReadResult::TooLarge:
        reason = "it holds more than " + std::to_string(kMaxFileBytes) + " bytes";
        return FileState::Damaged;
    case StoreFileSystem::ReadResult::Failed:
        reason = "it cannot be read";
        return FileState::Damaged;
    }
    // A failed decode leaves out untouched, so a damaged file adds no values.
    return StoreCodec::decode(text, out, reason) ? FileState::Intact : FileState::Damaged;
}

void UserDefault::load()
{
    m_values.clear();
    m_loadProblem.clear();
    const std::string path = getFilePath();
    std::string reason;
    FileState newest = readStore(path, m_values, reason);
    // Describes the newest file alone. It stays false when the backup is used, so that the next
    // flush does not rename a damaged file over the good copy.
    m_fileIntact = newest == FileState::Intact;
    if (m_fileIntact) {
        m_loadState = LoadState::Loaded;
        return;
    }
    if (newest == FileState::Damaged) {
        m_loadProblem = path + " is damaged: " + reason;
        log("UserDefault: %s", m_loadProblem.c_str());
    }
    const std::string backup = getBackupPath();
    std::string backupReason;
    FileState previous = readStore(backup, m_values, backupReason);
    if (previous == FileState::Intact) {
        // A missing newest file beside an intact backup is what a flush stopped between its two
        // renames leaves behind.
        if (m_loadProblem.empty())
            m_loadProblem = path + " is missing";
        m_loadState = LoadState::Recovered;
        log("UserDefault: using the previous copy %s", backup.c_str());
        return;
    }
    m_values.clear();
    if (previous == FileState::Damaged) {
        m_loadProblem += (m_loadProblem.empty() ? "" : "; ") + backup + " is damaged: " + backupReason;
        log("UserDefault: %s is damaged: %s", backup.c_str(), backupReason.c_str());
    }
    // No problem text means that both files were missing, which is an ordinary first start. If
    // either was damaged the state is Unreadable.
    m_loadState = m_loadProblem.empty() ? LoadState::Fresh : LoadState::Unreadable;
    if (m_loadState == LoadState::Unreadable)
        log("UserDefault: no intact store in %s, starting from the defaults", m_directory.c_str());
}

const StoreValue* UserDefault::find(const char* key) const
{
    // A null key is the same as the empty key, here and in the setters.
    auto it = m_values.find(key ? key : "");
    return it == m_values.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const
{
    const StoreValue* value = find(key);
    int number = 0;
    // The value goes through int, so a stored 0.5 is cut to 0 and reads as false, and a double
    // beyond the int range gives the default.
    return value && numberOf(*value, number) ? number != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const
{
    const StoreValue* value = find(key);
    int number = 0;
    return value && numberOf(*value, number) ? number : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) const
{
    // A double beyond the float range would read as infinity.
    float value = static_cast<float>(getDoubleForKey(key, defaultValue));
    return std::isfinite(value) ? value : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) const
{
    const StoreValue* value = find(key);
    double number = 0;
    return value && numberOf(*value, number) ? number : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const
{
    const StoreValue* value = find(key);
    // Only a stored string is returned; a number or bool under the key gives the default.
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value)
{
    // The new value replaces the old one together with its type, so a key that held a string now
    // holds a bool.
    m_values[key ? key : ""] = value;
}

void UserDefault::setIntegerForKey(const char* key, int value)
{
    m_values[key ? key : ""] = value;
}

void UserDefault::setFloatForKey(const char* key, float value)
{
    // A finite float converts to double exactly, so getFloatForKey gives back the same value.
    m_values[key ? key : ""] = static_cast<double>(value);
}

void UserDefault::setDoubleForKey(const char* key, double value)
{
    // JSON has no infinities or NaN; such a value would make the whole file unreadable.
    if (!std::isfinite(value)) {
        log("UserDefault: %s is not a finite number; the key keeps its old value", key ? key : "");
        return;
    }
    m_values[key ? key : ""] = value;
}

void UserDefault::setStringForKey(const char* key, const std::string& value)
{
    m_values[key ? key : ""] = value;
}

bool UserDefault::hasKey(const char* key) const
{
    // True for a value of any type, even one that a particular getter cannot convert.
    return find(key) != nullptr;
}

void UserDefault::deleteValueForKey(const char* key)
{
    m_values.erase(key ? key : "");
}

bool UserDefault::failFlush(const char* step, const std::string& temporary)
{
    // Shared exit for the steps up to the final rename: it logs the step, removes the temporary
    // file and returns false for flush to pass on.
    log("UserDefault: saving %s failed (%s); the last saved store is kept", getFilePath().c_str(), step);
    m_fileSystem->removeFile(temporary);
    return false;
}

bool UserDefault::flush()
{
    const std::string path = getFilePath();
    const std::string temporary = path + ".tmp";
    const std::string text = StoreCodec::encode(m_values);
    if (!m_fileSystem->writeFile(temporary, text))
        return failFlush("writing the temporary file", temporary);
    // The data must be on the disk before any rename; otherwise a power cut could leave the final
    // name on a file whose contents were never written.
    if (!m_fileSystem->syncFile(temporary))
        return failFlush("syncing the temporary file", temporary);
    // Only a file known to be intact becomes the backup, replacing the older one.
    if (m_fileIntact) {
        if (!m_fileSystem->renameFile(path, getBackupPath()))
            return failFlush("keeping the previous copy", temporary);
        // From here until the next rename only the backup holds the store; loading falls back to it.
        m_fileIntact = false;
    } else if (m_fileSystem->exists(path)) {
        // A damaged newest file never replaces the backup; it is set aside for inspection instead.
        if (!m_fileSystem->renameFile(path, path + ".damaged"))
            log("UserDefault: the damaged %s could not be set aside; it is replaced", path.c_str());
    }
    // If this fails, m_fileIntact is already false, so the next flush leaves the backup alone and
    // tries again to put a new file in place.
    if (!m_fileSystem->renameFile(temporary, path))
        return failFlush("moving the new file into place", temporary);
    // The file just written is now the one the next flush will keep as its backup.
    m_fileIntact = true;
    // The new store is already in place here, so failFlush and its clean-up do not apply; false
    // only says that the renames may not be on the disk yet.
    if (!m_fileSystem->syncDirectory(m_directory)) {
        log("UserDefault: syncing the folder %s failed; the new store may not survive a power cut", m_directory.c_str());
        return false;
    }
    return true;
}

}  // namespace ze
