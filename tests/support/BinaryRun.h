#pragma once

// One headless run of the game binary (no drawing, fixed frames, seeded) on a profile folder of
// its own: the profile prepared through `zestrel profile --set`, the log and the tree dump at the
// end read back. A headless run does the same in the same game time on any machine.
// Header-only: several test programs include it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

class BinaryRun {
public:
    explicit BinaryRun(const std::string& label)
        : m_dir(std::filesystem::temp_directory_path() / ("zestrel-run-" + std::to_string(::getpid()) + "-" + label))
    {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~BinaryRun() { std::filesystem::remove_all(m_dir); }
    BinaryRun(const BinaryRun&) = delete;
    BinaryRun& operator=(const BinaryRun&) = delete;

    void setProfile(const std::string& assignments)
    {
        const std::string command = std::string(ZESTREL_BINARY) + " profile --data-dir " + m_dir.string() + " " +
                                    assignments + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    void run(const std::string& options, double seconds)
    {
        const std::string command = std::string(ZESTREL_BINARY) + " --headless --host-gift-rates off --backend none --seed 3 --data-dir " +
                                    m_dir.string() + " " + options + " --run-for " + std::to_string(seconds) +
                                    " --dump-tree " + (m_dir / "tree.json").string() + " > " +
                                    (m_dir / "log.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        m_tree.Parse(read("tree.json").c_str());
        ASSERT_FALSE(m_tree.HasParseError());
        m_log = read("log.txt");
    }

    const std::string& log() const { return m_log; }
    bool logged(const std::string& line) const { return m_log.find(line) != std::string::npos; }
    std::string tree() const { return read("tree.json"); }

    // The tags of the running scene's children: the screens up at the end.
    std::vector<int> screens() const
    {
        std::vector<int> tags;
        for (const auto& child : m_tree["tree"]["children"].GetArray())
            tags.push_back(child["tag"].GetInt());
        return tags;
    }

    // How many nodes of the tree dump satisfy test.
    int count(const std::function<bool(const rapidjson::Value&)>& test) const { return count(m_tree["tree"], test); }
    int named(const std::string& name) const
    {
        return count([&name](const rapidjson::Value& node) { return name == node["name"].GetString(); });
    }

    // The first node, in tree order, whose named ancestors and itself end in path ("a/b/c";
    // nodes without a name are passed over), and whether it and all above it are visible.
    struct Found {
        const rapidjson::Value* node = nullptr;
        bool shown = false;
    };
    Found find(const std::string& path) const
    {
        Found found;
        find(m_tree["tree"], "", true, path, found);
        return found;
    }
    // The text of the node at path, or "(none)".
    std::string text(const std::string& path) const
    {
        const Found found = find(path);
        return found.node && found.node->HasMember("text") ? (*found.node)["text"].GetString() : "(none)";
    }

    // The saved profile as `zestrel profile` prints it.
    std::string profile() const
    {
        const std::string out = (m_dir / "profile.json").string();
        const std::string command = std::string(ZESTREL_BINARY) + " profile --data-dir " + m_dir.string() + " > " + out;
        return std::system(command.c_str()) == 0 ? read("profile.json") : "";
    }
    // One whole number of the saved profile, or -1000 when it has none.
    int saved(const std::string& key) const
    {
        rapidjson::Document document;
        document.Parse(profile().c_str());
        if (!document.IsObject() || !document.HasMember(key.c_str()) || !document[key.c_str()].IsInt())
            return -1000;
        return document[key.c_str()].GetInt();
    }

private:
    std::string read(const std::string& name) const
    {
        std::ifstream in(m_dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int count(const rapidjson::Value& node, const std::function<bool(const rapidjson::Value&)>& test)
    {
        int n = test(node) ? 1 : 0;
        for (const auto& child : node["children"].GetArray())
            n += count(child, test);
        return n;
    }
    static void find(const rapidjson::Value& node, const std::string& above, bool shownAbove, const std::string& path,
                     Found& found)
    {
        if (found.node)
            return;
        const std::string name = node["name"].GetString();
        const std::string here = name.empty() ? above : above + "/" + name;
        const bool shown = shownAbove && node["visible"].GetBool();
        const std::string tail = "/" + path;
        if (!name.empty() && here.size() >= tail.size() && here.compare(here.size() - tail.size(), tail.size(), tail) == 0) {
            found.node = &node;
            found.shown = shown;
            return;
        }
        for (const auto& child : node["children"].GetArray())
            find(child, here, shown, path, found);
    }

    std::filesystem::path m_dir;
    rapidjson::Document m_tree;
    std::string m_log;
};
