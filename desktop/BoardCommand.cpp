#include "BoardCommand.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/GameBox.h"
#include "Tools/BoardText.h"
#include "Tools/RecordingBoardScene.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitRandomExhausted = 3;
// Far beyond every tutorial step: new fruits are random.
constexpr int kTutorialsDone = 1000;

enum class Action { Scan, Hint, Refill, Fire, FireAll };

struct BoardCase {
    int mode = 0;
    std::vector<BoardCell> cells;
    std::vector<double> random;
    Action action = Action::Scan;
    int fireCol = -1;
    int fireRow = -1;
};

constexpr const char* kUsage =
    "usage: zestrel board [CASE.json]   (the case is read from standard input without a file)\n"
    "  case: {\"mode\": \"level\"|\"challenge\", \"rows\": [9 rows, top first, 8 tokens each: kind 0..7\n"
    "         with an optional combo letter r, c, x or a], \"random\": [fractions in [0, 1)],\n"
    "         \"action\": \"scan\"|\"hint\"|\"refill\"|\"fire_all\"|{\"fire\": [col, row]}}\n"
    "  prints {result, rows, marked, hint, events, randoms_used}; exit 2 on a bad case,\n"
    "  3 when the random fractions run out\n";

int fail(const std::string& message)
{
    std::fprintf(stderr, "zestrel board: %s\n", message.c_str());
    return kExitBadInput;
}

bool readInput(int argc, char** argv, std::string& text, std::string& error)
{
    if (argc > 2) {
        error = "too many arguments; usage: zestrel board [CASE.json]";
        return false;
    }
    if (argc < 2) {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        error = std::string("cannot read ") + argv[1];
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool parseAction(const rapidjson::Value& value, BoardCase& c, std::string& error)
{
    if (value.IsString()) {
        const std::string name = value.GetString();
        if (name == "scan")
            c.action = Action::Scan;
        else if (name == "hint")
            c.action = Action::Hint;
        else if (name == "refill")
            c.action = Action::Refill;
        else if (name == "fire_all")
            c.action = Action::FireAll;
        else {
            error = "unknown action \"" + name + "\"";
            return false;
        }
        return true;
    }
    if (value.IsObject() && value.MemberCount() == 1 && value.HasMember("fire")) {
        const rapidjson::Value& at = value["fire"];
        if (!at.IsArray() || at.Size() != 2 || !at[0].IsInt() || !at[1].IsInt()) {
            error = "\"fire\" takes [col, row]";
            return false;
        }
        c.action = Action::Fire;
        c.fireCol = at[0].GetInt();
        c.fireRow = at[1].GetInt();
        return true;
    }
    error = "unknown action";
    return false;
}

bool parseCase(const std::string& text, BoardCase& c, std::string& error)
{
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        error = std::string("malformed JSON at offset ") + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    if (!doc.IsObject()) {
        error = "the case must be a JSON object";
        return false;
    }
    if (doc.HasMember("mode")) {
        const rapidjson::Value& mode = doc["mode"];
        const std::string name = mode.IsString() ? mode.GetString() : "";
        if (name != "level" && name != "challenge") {
            error = "\"mode\" must be \"level\" or \"challenge\"";
            return false;
        }
        c.mode = name == "level" ? 0 : 1;
    }
    if (!doc.HasMember("rows") || !doc["rows"].IsArray()) {
        error = "\"rows\" must be an array of strings";
        return false;
    }
    std::vector<std::string> rows;
    for (const rapidjson::Value& row : doc["rows"].GetArray()) {
        if (!row.IsString()) {
            error = "\"rows\" must be an array of strings";
            return false;
        }
        rows.emplace_back(row.GetString(), row.GetStringLength());
    }
    if (!BoardText::parse(rows, 8, 9, c.cells, error))
        return false;
    if (doc.HasMember("random")) {
        const rapidjson::Value& random = doc["random"];
        if (!random.IsArray()) {
            error = "\"random\" must be an array of numbers";
            return false;
        }
        for (const rapidjson::Value& u : random.GetArray()) {
            if (!u.IsNumber() || u.GetDouble() < 0 || u.GetDouble() >= 1) {
                error = "\"random\" holds a value outside [0, 1)";
                return false;
            }
            c.random.push_back(u.GetDouble());
        }
    }
    if (!doc.HasMember("action")) {
        error = "missing \"action\"";
        return false;
    }
    return parseAction(doc["action"], c, error);
}

bool isReported(std::string_view type)
{
    return type == "score" || type == "combo_effect" || type == "burst" || type == "combo_tile" || type == "removal";
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeCell(Writer& w, int col, int row)
{
    w.StartArray();
    w.Int(col);
    w.Int(row);
    w.EndArray();
}

void writeEvent(Writer& w, const BoardEvent& e)
{
    w.StartObject();
    w.Key("type");
    w.String(e.type.data(), static_cast<rapidjson::SizeType>(e.type.size()));
    if (e.type == "removal") {
        w.Key("count");
        w.Int(e.count);
    } else {
        w.Key("cell");
        writeCell(w, e.col, e.row);
        if (e.type == "score") {
            w.Key("points");
            w.Int(e.points);
        }
        if (e.type == "combo_effect" || e.type == "combo_tile") {
            w.Key("combo");
            w.Int(e.combo);
        }
        if (e.type != "combo_tile") {
            w.Key("kind");
            w.Int(e.kind);
        }
    }
    w.EndObject();
}

std::string report(bool result, const GameBox& box, const RecordingBoardScene& scene, size_t randomsUsed)
{
    rapidjson::StringBuffer out;
    Writer w(out);
    w.StartObject();
    w.Key("result");
    w.Bool(result);
    w.Key("rows");
    w.StartArray();
    for (const std::string& row : BoardText::format(box))
        w.String(row.c_str());
    w.EndArray();
    w.Key("marked");
    w.StartArray();
    for (const auto& tile : box.tiles)
        if (tile->isReadyRemove)
            writeCell(w, tile->x, tile->y);
    w.EndArray();
    w.Key("hint");
    w.StartArray();
    for (const auto& tile : box.hintTiles)
        writeCell(w, tile->x, tile->y);
    w.EndArray();
    w.Key("events");
    w.StartArray();
    for (const BoardEvent& e : scene.events())
        if (isReported(e.type))
            writeEvent(w, e);
    w.EndArray();
    w.Key("randoms_used");
    w.Uint64(randomsUsed);
    w.EndObject();
    return out.GetString();
}

// Level mode here has no goals and a player past every tutorial.
void setUpSession(int mode)
{
    session().curMode = mode;
    session().curLevel = 1;
    session().curChallengeType = mode == 1 ? 0 : -1;
    if (AllUserData* profile = PublicApi::GetInstance()->getUserData()) {
        profile->setIsFirstPlayer_mapGame(kTutorialsDone);
        profile->setIsFirstPlayer_challengeGame(kTutorialsDone);
    }
}

bool runAction(const BoardCase& c, GameBox& box, std::string& error)
{
    switch (c.action) {
    case Action::Scan:
        return box.check();
    case Action::Hint:
        return box.findHintTiles();
    case Action::Refill:
        box.repair();
        RecordingBoardScene::completeFalls(box);
        return true;
    case Action::FireAll:
        return box.useAllCombo();
    case Action::Fire: {
        const BoxTile* tile = box.tileAt(c.fireCol, c.fireRow);
        if (!tile) {
            error = "fire: (" + std::to_string(c.fireCol) + ", " + std::to_string(c.fireRow) + ") is off the board";
            return false;
        }
        if (tile->comboType == COMBO_NONE) {
            error = "fire: (" + std::to_string(c.fireCol) + ", " + std::to_string(c.fireRow) + ") holds no combo tile";
            return false;
        }
        box.setLock(true);
        box.useCombo(c.fireCol, c.fireRow, tile->comboType, -1);
        return true;
    }
    }
    return false;
}

}  // namespace

int runBoardCommand(int argc, char** argv)
{
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("%s", kUsage);
        return 0;
    }
    std::string text;
    std::string error;
    if (!readInput(argc, argv, text, error))
        return fail(error);
    BoardCase c;
    if (!parseCase(text, c, error))
        return fail(error);

    ze::Log::setQuiet(true);
    setUpSession(c.mode);
    auto random = std::make_unique<ze::SequenceRandom>(c.random);
    ze::SequenceRandom* draws = random.get();
    ze::Random::setSource(std::move(random));

    RecordingBoardScene scene;
    ze::RefPtr<GameBox> box(new GameBox(8, 9));
    box->release();
    box->scene = &scene;
    box->setObserver(&scene);
    box->setLock(true);
    BoardText::load(*box, c.cells);

    // A fire on a cell that holds no combo is bad input, checked before anything runs.
    const bool result = runAction(c, *box, error);
    ze::Log::setQuiet(false);
    if (!error.empty())
        return fail(error);
    if (draws->exhausted()) {
        std::fprintf(stderr, "random sequence exhausted\n");
        return kExitRandomExhausted;
    }
    std::printf("%s\n", report(result, *box, scene, draws->used()).c_str());
    return 0;
}
