#pragma once

#include <string>
#include <unordered_set>

namespace ze {

// Sound names to full paths for the audio engine, so that a missing or unplayable name is
// logged once, not at every play.
class SoundFileLookup {
public:
    // The full path of name, or empty after logging (once per name) that it is missing.
    std::string resolve(const std::string& name);
    // True the first time name is reported (missing or unplayable).
    bool firstReport(const std::string& name) { return m_reported.insert(name).second; }
    // Reports every name again.
    void forget() { m_reported.clear(); }

private:
    std::unordered_set<std::string> m_reported;
};

}  // namespace ze
