#pragma once

// A folder of the fuzzing process's own for the files a target must hand over by path, kept in
// memory (/dev/shm) where there is one: the store target syncs its files on every input.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class FuzzScratch {
public:
    explicit FuzzScratch(const std::string& name)
    {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0) {
            const char* temporary = std::getenv("TMPDIR");
            base = temporary && *temporary ? temporary : "/tmp";
        }
        m_dir = base / ("zestrel_fuzz_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir, error);
        std::filesystem::create_directories(m_dir);
    }
    ~FuzzScratch()
    {
        std::error_code error;
        std::filesystem::remove_all(m_dir, error);
    }
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

    std::string dir() const { return m_dir.string() + "/"; }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    void write(const std::string& name, const void* data, size_t size) const
    {
        std::ofstream(m_dir / name, std::ios::binary | std::ios::trunc).write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    std::filesystem::path m_dir;
};
