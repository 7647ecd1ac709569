// The profile store on arbitrary files. Each input is read twice: as a whole store file, and as
// the JSON body of a file whose header and checksum are right (mutations would rarely get past
// the checksum otherwise). Whatever the newest file holds, loading ends with an intact store
// (falling back to the last good copy), the profile reads only values the game can use, and
// what it saves reads back the same.
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Data/AllUserData.h"
#include "AppIdentity.h"
#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "engine/base/ApplicationInfo.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/StoreCodec.h"
#include "engine/storage/UserDefault.h"

namespace {

std::string withHeader(const std::string& body)
{
    char header[96];
    std::snprintf(header, sizeof header, "%s-store 1 %zu %08" PRIx32 "\n", ze::ApplicationInfo::id().c_str(), body.size(),
                  ze::StoreCodec::crc32(body));
    return header + body;
}

void checkRoundTrip(const std::string& text)
{
    ze::StoreValues values;
    std::string reason;
    if (!ze::StoreCodec::decode(text, values, reason))
        return;
    ze::StoreValues again;
    FUZZ_CHECK(ze::StoreCodec::decode(ze::StoreCodec::encode(values), again, reason), "an encoded store decodes");
    FUZZ_CHECK(again == values, "an encoded store decodes to the same values");
}

void checkUsable(const AllUserData& profile)
{
    for (const AllUserData::Field& field : AllUserData::fields()) {
        const AllUserData::Value value = profile.getValue(field);
        if (const int* number = std::get_if<int>(&value))
            FUZZ_CHECK(*number >= field.low && *number <= field.high, "a loaded count lies in its range");
        if (const float* number = std::get_if<float>(&value))
            FUZZ_CHECK(*number >= field.low && *number <= field.high, "a loaded amount lies in its range");
    }
    for (const auto& [id, count] : profile.allProps)
        FUZZ_CHECK(count >= 0 && count <= AllUserData::kMaxCount, "a loaded prop count lies in its range");
}

bool sameProfile(const AllUserData& a, const AllUserData& b)
{
    for (const AllUserData::Field& field : AllUserData::fields())
        if (a.getValue(field) != b.getValue(field))
            return false;
    return a.allProps == b.allProps && a.challengeGateGold == b.challengeGateGold;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzScratch scratch("store");
    static ze::UserDefault* store = [] {
        // The game's name heads its store files: the seeds are real profiles.
        AppIdentity::apply();
        ze::FileUtils::getInstance()->setWritablePath(scratch.dir());
        return ze::UserDefault::getInstance();
    }();
    static const std::string lastGood = [] {
        ze::StoreValues values;
        values["sGoldCount"] = 120;
        values["strUserName"] = std::string("fuzz");
        return ze::StoreCodec::encode(values);
    }();

    const std::string input(reinterpret_cast<const char*>(data), size);
    checkRoundTrip(input);
    const std::string newest = withHeader(input);
    checkRoundTrip(newest);

    std::error_code error;
    for (const char* leftover : {".tmp", ".damaged"})
        std::filesystem::remove(store->getFilePath() + leftover, error);
    scratch.write(ze::UserDefault::kFileName, newest.data(), newest.size());
    scratch.write(std::string(ze::UserDefault::kFileName) + ".bak", lastGood.data(), lastGood.size());
    store->reload(scratch.dir());
    const ze::UserDefault::LoadState state = store->getLoadState();
    FUZZ_CHECK(state == ze::UserDefault::LoadState::Loaded || state == ze::UserDefault::LoadState::Recovered,
               "a damaged newest file falls back to the last good copy");
    if (state == ze::UserDefault::LoadState::Recovered)
        FUZZ_CHECK(store->getStringForKey("strUserName") == "fuzz", "the fallback holds the last good values");

    AllUserData loaded;
    loaded.loadData();
    checkUsable(loaded);
    FUZZ_CHECK(loaded.saveData(), "the profile saves");
    store->reload(scratch.dir());
    FUZZ_CHECK(store->getLoadState() == ze::UserDefault::LoadState::Loaded, "the saved profile is intact");
    AllUserData reread;
    reread.loadData();
    FUZZ_CHECK(sameProfile(loaded, reread), "what the profile saves reads back the same");
    return 0;
}
