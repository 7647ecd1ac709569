#include "engine/storage/StoreCodec.h"

#include <cinttypes>
#include <cstdio>

#include <zlib.h>

#include "engine/base/ApplicationInfo.h"
#include "rapidjson/document.h"
#include "rapidjson/error/en.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

namespace ze {

namespace {

constexpr int kVersion = 1;

// "<application id>-store": existing files of an application stay readable as long as its id does.
std::string storeMagic()
{
    return ApplicationInfo::id() + "-store";
}

bool readValue(const rapidjson::Value& json, StoreValue& out)
{
    if (json.IsBool())
        out = json.GetBool();
    else if (json.IsInt())
        out = json.GetInt();
    else if (json.IsNumber())
        out = json.GetDouble();
    else if (json.IsString())
        out = std::string(json.GetString(), json.GetStringLength());
    else
        return false;
    return true;
}

}  // namespace

uint32_t StoreCodec::crc32(const std::string& data)
{
    return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

std::string StoreCodec::encode(const StoreValues& values)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : values) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        std::visit(
            [&writer](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    writer.Bool(v);
                else if constexpr (std::is_same_v<T, int>)
                    writer.Int(v);
                else if constexpr (std::is_same_v<T, double>)
                    writer.Double(v);
                else
                    writer.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
            },
            value);
    }
    writer.EndObject();
    std::string body(buffer.GetString(), buffer.GetSize());
    body.push_back('\n');
    char header[96];
    std::snprintf(header, sizeof header, "%s %d %zu %08" PRIx32 "\n", storeMagic().c_str(), kVersion, body.size(), crc32(body));
    return header + body;
}

bool StoreCodec::decode(const std::string& text, StoreValues& out, std::string& reason)
{
    size_t newline = text.find('\n');
    if (text.empty()) {
        reason = "the file is empty";
        return false;
    }
    if (newline == std::string::npos || newline > 80) {
        reason = "no store header";
        return false;
    }
    std::string header = text.substr(0, newline);
    char magic[32] = {};
    int version = 0;
    unsigned long long length = 0;
    unsigned int crc = 0;
    char tail = 0;
    if (std::sscanf(header.c_str(), "%31s %d %llu %x%c", magic, &version, &length, &crc, &tail) != 4 ||
        std::string(magic) != storeMagic()) {
        reason = "no store header";
        return false;
    }
    if (version != kVersion) {
        reason = "unknown store version " + std::to_string(version);
        return false;
    }
    std::string body = text.substr(newline + 1);
    if (body.size() != length) {
        reason = "the file holds " + std::to_string(body.size()) + " of " + std::to_string(length) + " bytes (truncated or extended)";
        return false;
    }
    if (crc32(body) != crc) {
        reason = "the checksum does not match";
        return false;
    }
    rapidjson::Document document;
    // Iterative parsing: a deeply nested body with a valid checksum must be refused, not run the stack out.
    // Full precision: the writer gives each double its shortest exact text, and the fast reading of
    // it may land an ulp away, so a value would drift with every save and load.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag>(body.c_str(), body.size());
    if (document.HasParseError() || !document.IsObject()) {
        reason = document.HasParseError() ? rapidjson::GetParseError_En(document.GetParseError()) : "the root is not an object";
        return false;
    }
    StoreValues values;
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        StoreValue value;
        if (!readValue(it->value, value)) {
            reason = std::string("the value of \"") + it->name.GetString() + "\" has no store type";
            return false;
        }
        values[std::string(it->name.GetString(), it->name.GetStringLength())] = std::move(value);
    }
    out = std::move(values);
    return true;
}

}  // namespace ze
