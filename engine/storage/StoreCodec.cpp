#include "engine/storage/StoreCodec.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

#include <zlib.h>

#include "engine/base/ApplicationInfo.h"
#include "rapidjson/memorystream.h"
#include "rapidjson/reader.h"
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

// The double a JSON number's whole text names, correctly rounded and whatever the global locale.
// A stream in the classic locale rather than std::from_chars: not every standard library the game
// builds with (the browser build's) converts floating point with from_chars yet.
bool readDouble(const char* text, const char* end, double& number)
{
    std::istringstream in(std::string(text, end));
    in.imbue(std::locale::classic());
    in >> number;
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

// Reads the store's body, one flat object of scalars, straight into values. Numbers arrive as
// their text and are converted with correct rounding (readDouble): the JSON reader's own
// conversion may land an ulp away from the shortest exact text the writer gave a double (so a
// value would drift with every save and load), and its exact mode misreads a zero with a large
// exponent ("0e50") in the RapidJSON Debian ships.
class BodyReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, BodyReader> {
public:
    explicit BodyReader(StoreValues& values) : m_values(values) {}

    bool StartObject()
    {
        if (++m_depth == 1)
            return true;
        return refuse("has no store type");
    }
    bool EndObject(rapidjson::SizeType)
    {
        --m_depth;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        m_key.assign(text, length);
        return true;
    }
    bool Bool(bool value) { return put(value); }
    bool String(const char* text, rapidjson::SizeType length, bool) { return put(std::string(text, length)); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const char* end = text + length;
        if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
            int integer = 0;
            auto [at, error] = std::from_chars(text, end, integer);
            if (error == std::errc() && at == end)
                return put(integer);
        }
        double number = 0;
        if (!readDouble(text, end, number) || !std::isfinite(number))
            return refuse("is a number beyond a double");
        return put(number);
    }
    // Null, arrays and anything else.
    bool Default() { return refuse("has no store type"); }

    // Why the reading stopped early; empty when the JSON itself was at fault.
    const std::string& problem() const { return m_problem; }

private:
    template <typename T>
    bool put(T value)
    {
        if (m_depth != 1) {
            m_problem = "the root is not an object";
            return false;
        }
        m_values[m_key] = std::move(value);
        return true;
    }
    bool refuse(const char* what)
    {
        m_problem = m_depth == 0 ? "the root is not an object" : "the value of \"" + m_key + "\" " + what;
        return false;
    }

    StoreValues& m_values;
    std::string m_key;
    std::string m_problem;
    int m_depth = 0;
};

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
    StoreValues values;
    BodyReader handler(values);
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(body.data(), body.size());
    // Iterative parsing: a deeply nested body with a valid checksum must be refused, not run the stack out.
    const rapidjson::ParseResult result =
        reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(stream, handler);
    if (!result) {
        reason = handler.problem().empty() ? rapidjson::GetParseError_En(result.Code()) : handler.problem();
        return false;
    }
    out = std::move(values);
    return true;
}

}  // namespace ze
