#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/storage/StoreFileSystem.h"

// An in-memory file system that can fail its mutating operations and lose unsynced data.
// Mutating operations are numbered from 0 in call order; failFrom makes operation N and every
// later one fail (the process died there), failOnly makes just operation N fail.
class FakeStoreFileSystem : public ze::StoreFileSystem {
public:
    std::map<std::string, std::string> files;
    std::set<std::string> unsynced;  // written but not yet synced
    int operations = 0;
    int failFrom = -1;
    int failOnly = -1;

    void arm(int from, int only)
    {
        operations = 0;
        failFrom = from;
        failOnly = only;
    }

    // A power cut: data that never reached the disk comes back cut in half.
    void powerCut()
    {
        for (const std::string& path : unsynced) {
            auto it = files.find(path);
            if (it != files.end())
                it->second.resize(it->second.size() / 2);
        }
        unsynced.clear();
        arm(-1, -1);
    }

    ReadResult readFile(const std::string& path, size_t limit, std::string& out) override
    {
        auto it = files.find(path);
        if (it == files.end())
            return ReadResult::Missing;
        if (it->second.size() > limit)
            return ReadResult::TooLarge;
        out = it->second;
        return ReadResult::Read;
    }
    bool exists(const std::string& path) override { return files.count(path) != 0; }
    bool writeFile(const std::string& path, const std::string& data) override
    {
        if (!step())
            return false;
        files[path] = data;
        unsynced.insert(path);
        return true;
    }
    bool syncFile(const std::string& path) override
    {
        if (!step() || !files.count(path))
            return false;
        unsynced.erase(path);
        return true;
    }
    bool renameFile(const std::string& from, const std::string& to) override
    {
        if (!step() || !files.count(from))
            return false;
        files[to] = files[from];
        files.erase(from);
        bool dirty = unsynced.erase(from) != 0;
        unsynced.erase(to);
        if (dirty)
            unsynced.insert(to);
        return true;
    }
    bool removeFile(const std::string& path) override
    {
        if (!step())
            return false;
        files.erase(path);
        unsynced.erase(path);
        return true;
    }
    bool syncDirectory(const std::string&) override { return step(); }

private:
    bool step()
    {
        int n = operations++;
        return !((failFrom >= 0 && n >= failFrom) || n == failOnly);
    }
};
